// CAT64LC10/20/40 serial EEPROMs (DeviceType 32): 16-bit frames with the
// word address in the low byte, CS on control bit 3 set.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

void CAT64LC10_Click(Session& s, const MenuItem& item);
void Cat64lcRead(Session& s);
void Cat64lcProgram(Session& s);
void Cat64lcVerify(Session& s);
void Cat64lcSendFrame(Session& s, uint32_t frame, int bits);
uint16_t Cat64lcReadWord(Session& s, uint32_t w);
void Cat64lcWriteWord(Session& s, uint32_t w, uint16_t v);

}  // namespace tilvar
