// The MCS-51 family's state between runs.
#pragma once
#include <cstdint>
#include <string>

#include "core/session.h"

namespace tilvar {

// MCS-51: the per-chip context the selection fills, the settings group's
// controls, and what the ID run leaves for the ID panel.
struct Mcs51State {
  // tWP/tWC of these parts (the track bars move them with the common pair).
  int32_t Mcs51Twp = 1, Mcs51Twc = 10;
  bool at89S = false;
  int32_t tWPb = 10;        // lock-bit pulse (ticks)
  int32_t tWPe = 25000;     // erase pulse (ticks)
  int32_t Pulses = 1;       // program pulses per byte
  int32_t PinCount = 40;
  bool TripleErase = false;
  bool ReadLockBits = false;
  bool LargePart = false;   // shown only
  uint8_t VppFlag = 0xFF;   // 0xFF: program, lock and erase cycles raise Vpp
  uint8_t LockData = 0xFF;
  uint8_t Signature[3] = {};
  uint8_t LockBitsRead = 0;
  uint8_t ExtraByte = 0;
  // The settings group " MCS-51 Bit blokady ".
  bool cbAutoErase = false;
  bool cbAutoLockBit = false;
  bool rbLock123_enabled = true;
  bool cbMCS51spi_visible = false;
  bool rbMCS51SPIoff = false;   // "SPI Wyłączone" chosen
  std::string edRdLB;
};

inline Mcs51State& Mcs51Of(Session& s) { return s.families.Get<Mcs51State>(); }
inline const Mcs51State& Mcs51Of(const Session& s) { return s.families.Get<Mcs51State>(); }

}  // namespace tilvar
