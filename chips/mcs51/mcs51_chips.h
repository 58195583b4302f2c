// The MCS-51 chip record: the common facts and what only these chips have.
#pragma once
#include "core/chip_record.h"

namespace tilvar {

struct Mcs51Chip {
  ChipRecord chip;
  int32_t pulses = 1;                // program pulses per byte
  Ticks lockPulse = 10_ticks;        // PROG width of a lock-bit write (tWPb)
  Ticks erasePulse = 25000_ticks;    // PROG width of the chip erase (tWPe)
  bool at89S = false;                // one lock write with data bits 7..5, the SPI-enable option
  bool readLockBits = false;         // the lock bits can be read back
  bool tripleErase = false;          // erased three times, each with its long erase cycle
  bool largePart = false;            // shown only
};

// The MCS-51 record whose common part is r (nullptr: another family's).
const Mcs51Chip* Mcs51Record(const ChipRecord* r);

}  // namespace tilvar
