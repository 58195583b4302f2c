// The CAT64LC EEPROM chip record: the common facts only. The word address
// travels in the low byte of a frame, its most significant bit at bit 7, so
// addressBits (the chip's word-address bits) places it.
#pragma once
#include "core/chip_record.h"

namespace tilvar {

struct Cat64lcChip {
  ChipRecord chip;
};

// The CAT64LC record whose common part is r (nullptr: another family's).
const Cat64lcChip* Cat64lcRecord(const ChipRecord* r);

}  // namespace tilvar
