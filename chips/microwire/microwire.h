// Microwire EEPROMs 93Cxx, AT59Cxx and CAT35Cxx (DeviceType 8): CS on control
// bit 3 cleared, DI on data bit 0 (cleared = a 1), SK on data bit 1, DO read
// on status bit 7.
#pragma once
#include <cstdint>

#include "chips/microwire/microwire_state.h"
#include "core/selection.h"

namespace tilvar {

void M93C_Click(Session& s, const MenuItem& item);
// The instruction table moved by n address bits (n < 0: fewer).
void AdjustMicrowireCommands(MicrowireCommandSet& c, int n);
void MwRead(Session& s);
void MwProgram(Session& s);
void MwVerify(Session& s);
void MwErase(Session& s);
void MwSendBits(Session& s, uint32_t x);
void MwSendByte(Session& s, uint8_t b);
uint8_t MwReadByte(Session& s);
// ERASE of word 0 and the wait for its end; false when the chip never became ready.
bool MwEraseFirst(Session& s);

}  // namespace tilvar
