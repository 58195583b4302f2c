// The SPI EEPROM chip record: the common facts and what only these chips have.
#pragma once
#include "core/chip_record.h"

namespace tilvar {

struct SpiChip {
  ChipRecord chip;
  bool wpen = false;  // the status register has the write-protect-enable bit
};

// The SPI record whose common part is r (nullptr: another family's).
const SpiChip* SpiRecord(const ChipRecord* r);

}  // namespace tilvar
