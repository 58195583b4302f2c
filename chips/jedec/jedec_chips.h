// The JEDEC flash chip record: the common facts and what only these chips
// have (their command set, the sector map of the protection panels, the
// program variants some of them need).
#pragma once
#include <cstdint>
#include <span>

#include "core/chip_record.h"
#include "core/device_type.h"

namespace tilvar {

struct JedecChip {
  ChipRecord chip;
  DeviceType type = DeviceType::Jedec29F;  // command set, program and ID form
  // The sector starts the protection panels show (MXIC grid, ST/EON steps).
  std::span<const uint32_t> sectors = {};
  int mxicVariant = -1;                // the MXIC panel's variant (0..6)
  bool boot29F0x0 = false;             // 29F0x0 RESET/Vpp caption and ST's fast (unlock-bypass) option
  bool statusRegisterProgram = false;  // MX29F1610: the page program polled on its status register
};

// The JEDEC record whose common part is r (nullptr: another family's).
const JedecChip* JedecRecord(const ChipRecord* r);

}  // namespace tilvar
