// Byte-wide RAM in the socket: static RAM tested with two patterns
// (DeviceType 21) and battery-backed NVRAM modules written like an EEPROM
// (DeviceType 20).
#pragma once
#include <cstdint>

#include "core/selection.h"
#include "core/session.h"

namespace tilvar {

void SRAM_Click(Session& s, const MenuItem& item);
void DS12XX_Click(Session& s, const MenuItem& item);

// The Program command of an SRAM: Test#1 (0xAA/0x55), then Test#2 (random
// bytes), each written, read back and verified; the buffer keeps the last.
void SramTest(Session& s);
void NvramProgram(Session& s);

// The chip address of SRAM buffer index i (remapped, chip select 2 high).
uint32_t SramAddress(const Session& s, uint32_t index);

}  // namespace tilvar
