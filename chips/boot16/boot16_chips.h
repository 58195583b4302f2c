// The Intel 16-bit boot-block flash chip record: the common facts and what
// only these chips have.
#pragma once
#include "core/chip_record.h"
#include "core/device_type.h"

namespace tilvar {

struct Boot16Chip {
  ChipRecord chip;
  DeviceType type = DeviceType::Intel16;  // the adapter it sits on
  int blockGeometry = 0;   // the row of the block-map geometry table
  bool blockLock = false;  // C3: every block locked at power-up, unlocked before program and erase
};

// The record of this family whose common part is r (nullptr: another family's).
const Boot16Chip* Boot16Record(const ChipRecord* r);

}  // namespace tilvar
