// The virtual chips of the electrically erasable EPROMs, the parallel
// EEPROMs and the RAMs, each by its name.
#include "sim/models/ee_eprom.h"
#include "sim/models/eeprom28.h"
#include "sim/models/sram.h"

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeEepromRamChip(std::string_view name) {
  if (auto chip = MakeErasableEprom(name)) return chip;
  if (auto chip = MakeEeprom28(name)) return chip;
  return MakeRam(name);
}

}  // namespace tilvar::sim
