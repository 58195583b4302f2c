#include "sim/models/mcu.h"

#include "sim/models/avr.h"
#include "sim/models/mcs48.h"
#include "sim/models/mcs51.h"

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeMcuChip(std::string_view name) {
  if (auto chip = MakeMcs51Chip(name)) return chip;
  if (auto chip = MakeMcs48Chip(name)) return chip;
  return MakeAvrChip(name);
}

}  // namespace tilvar::sim
