// The sector-write flash chip record: the common facts (the page is the
// sector the chip writes at once) and the ID sequence it answers.
#pragma once
#include "core/chip_record.h"
#include "core/device_type.h"

namespace tilvar {

struct SectorWriteChip {
  ChipRecord chip;
  DeviceType type = DeviceType::SectorWrite;  // Atmel's ID sequence, or Winbond's
};

// The sector-write record whose common part is r (nullptr: another family's).
const SectorWriteChip* SectorWriteRecord(const ChipRecord* r);

}  // namespace tilvar
