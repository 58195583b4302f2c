// The AVR chip record: the common facts and what only these chips have.
#pragma once
#include "core/chip_record.h"

namespace tilvar {

struct AvrChip {
  ChipRecord chip;                   // size: flash bytes
  uint32_t eepromBytes = 0;          // at EepromAreaOffset in the buffer
  const char* fuse0Caption = "";     // what fuse bit 0 is on this part
  bool fuseBoxes1to4 = false;        // BODLEVEL, BODEN, CKSEL2, CKSEL1 exist
};

// The AVR record whose common part is r (nullptr: another family's).
const AvrChip* AvrRecord(const ChipRecord* r);

}  // namespace tilvar
