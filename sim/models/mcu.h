// The microcontroller family's virtual chips: MCS-51, MCS-48/41 and AVR, each
// model keeping its parts by name.
#pragma once
#include <memory>
#include <string_view>

#include "sim/chip_model.h"

namespace tilvar::sim {

// The part of that name (nullptr: none of these families has it).
std::unique_ptr<ChipModel> MakeMcuChip(std::string_view name);

}  // namespace tilvar::sim
