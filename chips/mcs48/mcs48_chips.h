// The MCS-48/41 chip record: the common facts and what only these chips have.
#pragma once
#include "core/chip_record.h"

namespace tilvar {

struct Mcs48Chip {
  ChipRecord chip;
  bool maskRom = false;  // factory-programmed: read and verify only
};

// The MCS-48 record whose common part is r (nullptr: another family's).
const Mcs48Chip* Mcs48Record(const ChipRecord* r);

}  // namespace tilvar
