// The virtual chip for a selection, so the window and the command line can put
// "the selected device" into the virtual socket.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sim/chip_model.h"

namespace tilvar::sim {

struct ChipRequest {
  int32_t deviceType = 0;
  int32_t deviceVariant = 0;  // the menu item's Tag
  uint32_t deviceSize = 0;    // as selected (bytes; words for PIC)
  // Leaves that share a Tag are different chips: the leaf's caption and its
  // menu path ("Flash 8 bit/AT49F00x/AT49F002 (N)T") tell them apart.
  std::string caption = {};
  std::string menuPath = {};
  // The virtual chip's name, as the chip record gives it; models are chosen
  // by it where their family has moved to names.
  std::string chip = {};
};

// The virtual chip of that name (a model keeps its own data-sheet table under
// the chip's name), or nullptr when there is none.
std::unique_ptr<ChipModel> MakeVirtualChip(std::string_view chip);
// By the request's chip name where a model has it, else by the selection.
std::unique_ptr<ChipModel> MakeVirtualChip(const ChipRequest& request);

}  // namespace tilvar::sim
