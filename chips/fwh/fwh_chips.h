// The firmware-hub and LPC flash chip record: the common facts and what only
// these chips have.
#pragma once
#include <cstdint>

#include "core/chip_record.h"
#include "core/device_type.h"

namespace tilvar {

struct FwhChip {
  ChipRecord chip;
  DeviceType type = DeviceType::FwhJedec;  // the Intel or the JEDEC command set
  // The row-to-column wait of the address cycle the chip wants (the R/C
  // delay the settings group shows; the user may move it).
  Ticks rowColumnDelay = {};
  // The Intel parts' erase blocks: a row of the block-map geometry table
  // (-1: the chip is erased whole).
  int blockGeometry = -1;
};

// The record of this family whose common part is r (nullptr: another family's).
const FwhChip* FwhRecord(const ChipRecord* r);

}  // namespace tilvar
