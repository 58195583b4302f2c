// The virtual chip for a selection, so the window and the command line can put
// "the selected device" into the virtual socket: chosen by the chip record's
// virtual-chip name, never by the selection's numbers.
#pragma once
#include <memory>
#include <string_view>

#include "sim/chip_model.h"

namespace tilvar::sim {

// The virtual chip of that name (a model keeps its own data-sheet table under
// the chip's name), or nullptr when there is none.
std::unique_ptr<ChipModel> MakeVirtualChip(std::string_view chip);

}  // namespace tilvar::sim
