// The virtual chip for a selection, so the window and the command line can put
// "the selected device" into the virtual socket.
#pragma once
#include <cstdint>
#include <memory>

#include "sim/chip_model.h"

namespace tilvar::sim {

struct ChipRequest {
  int32_t deviceType = 0;
  int32_t deviceVariant = 0;  // the menu item's Tag
  uint32_t deviceSize = 0;    // as selected (bytes; words for PIC)
};

// nullptr when no model of that family exists yet.
std::unique_ptr<ChipModel> MakeVirtualChip(const ChipRequest& request);

}  // namespace tilvar::sim
