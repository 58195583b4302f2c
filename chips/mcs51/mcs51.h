// MCS-51 microcontrollers in parallel programming mode: the 40-pin parts
// (DeviceType 10) through the address register's mode bits, and the 20-pin
// AT89Cx051 (DeviceType 11) with their internal address counter.
#pragma once
#include <cstdint>
#include <string>

#include "core/selection.h"

namespace tilvar {

void muMCS51_Click(Session& s, const MenuItem& item);
void AT89Cx051_Click(Session& s, const MenuItem& item);

// Buffer address as the 40-pin parts get it: bit 15 travels as bit 19.
inline uint32_t Mcs51Address(uint32_t a) { return (a & 0x7FFF) | (a >= 0x8000 ? 0x80000u : 0u); }

void Mcs51PowerUp20(Session& s);
void Mcs51NextAddress(Session& s);
uint8_t Mcs51ReadByte(Session& s, uint32_t address);
void Mcs51ProgramByte(Session& s, uint32_t address, uint8_t value);
void Mcs51WriteLockBit(Session& s, uint32_t word);

void Mcs51Read(Session& s);
void Mcs51Verify(Session& s);
void Mcs51Program(Session& s);
void Mcs51BlankCheck(Session& s);
void Mcs51Erase(Session& s);
void Mcs51GetId(Session& s);

// Tool runs: the lock run (sbLockBit), the lock-bit display (sbRdLB), the
// SPI option (sbMCS51_wrSPI).
void Mcs51LockRun(Session& s);
void Mcs51ShowLockBits(Session& s);
void Mcs51WriteSpi(Session& s);

// The eleven ed51... read-outs of the diagnostic tab.
struct Mcs51Readouts {
  std::string ed51at89S, ed51tWP, ed51tWC, ed51Pulses, ed51type, ed51tWPb, ed51tWPe, ed51ird_lbit,
      ed51sig_Lbit, ed51tErase, ed51LockBit;
};
Mcs51Readouts Mcs51ReadoutTexts(const Session& s);

}  // namespace tilvar
