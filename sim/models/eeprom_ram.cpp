// The virtual chips of the electrically erasable EPROM, parallel EEPROM and
// RAM family (DeviceTypes 24, 30, 37; 5, 7; 20, 21).
#include "sim/factory.h"
#include "sim/models/ee_eprom.h"
#include "sim/models/eeprom28.h"
#include "sim/models/sram.h"

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeEepromRamChip(const ChipRequest& r) {
  switch (r.deviceType) {
    case 24: case 30: case 37: return MakeErasableEprom(r);
    case 5: case 7: return MakeEeprom28(r.deviceType, r.deviceVariant);
    case 20: case 21: return MakeRam(r.deviceType, r.deviceVariant);
    default: return nullptr;
  }
}

}  // namespace tilvar::sim
