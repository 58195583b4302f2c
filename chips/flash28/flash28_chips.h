// The 12 V and Intel flash chip record: the common facts and what only these
// chips have.
#pragma once
#include <cstdint>

#include "core/chip_record.h"
#include "core/device_type.h"
#include "core/selection.h"

namespace tilvar {

// The erase-block layouts of the Intel write-state-machine parts, as their
// data sheets draw them (the sizes follow from the chip's size).
enum class IntelBlocks : uint8_t {
  Bx001Top,     // 28F001BX-T: 112K main, two 4K parameter, 8K boot
  Bx001Bottom,  // 28F001BX-B: 8K boot, two 4K parameter, 112K main
  BootTop,      // 128K blocks, 96K, two 8K, 16K boot at the top
  BootBottom,   // 16K boot, two 8K, 96K, then 128K blocks
  ParamTop,     // 64K blocks, eight 8K parameter blocks at the top
  ParamBottom,  // eight 8K parameter blocks, then 64K blocks
  Uniform64K,   // flash file: 64K blocks throughout
};

struct Flash28Chip {
  ChipRecord chip;
  DeviceType type = DeviceType::Flash28F;  // the routines that drive it
  bool embedded = false;   // Am28FxxxA: embedded program and chip erase
  // The Intel parts only.
  IntelBlocks blocks = IntelBlocks::Uniform64K;
  uint8_t deviceCodeAt = 1;  // byte address of the device code (2: x8/x16 parts in byte mode)
  bool jumper = false;       // 28F001BX: JP1 joins DIP1 and DIP30 (its notice asks for it)
};

// The record of this family whose common part is r (nullptr: another family's).
const Flash28Chip* Flash28Record(const ChipRecord* r);

// The selection frame of this family's handlers: the item's record copied
// into the session (size, package, type, times, switches), `own` adding what
// only its handler sets. An item without a record of this family copies
// nothing.
void SelectFlash28(Session& s, const MenuItem& item, void (*own)(Session&, const Flash28Chip&));

}  // namespace tilvar
