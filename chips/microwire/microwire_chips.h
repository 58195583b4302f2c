// The Microwire EEPROM chip record: the common facts only. addressBits is the
// length of the instruction's address field, the don't-care bits of the
// larger parts included; the cell layout gives the organisation (bytes, or
// 16-bit words sent high byte first).
#pragma once
#include "core/chip_record.h"

namespace tilvar {

struct MicrowireChip {
  ChipRecord chip;
};

// The Microwire record whose common part is r (nullptr: another family's).
const MicrowireChip* MicrowireRecord(const ChipRecord* r);

}  // namespace tilvar
