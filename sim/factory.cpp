#include "sim/factory.h"

// Model headers (one line each).
#include "sim/models/flash12v.h"
#include "sim/models/i2c_eeprom.h"
#include "sim/models/intel_wsm.h"
#include "sim/models/jedec_flash.h"
#include "sim/models/mcu.h"
#include "sim/models/uv_eprom.h"

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeVirtualChip(const ChipRequest& r) {
  switch (r.deviceType) {
    // One case (or group of cases) per family.
    case 0: case 13: case 33: return MakeUvEprom(r.deviceType, r.deviceVariant);
    case 4: case 12: case 23: case 27:
      return std::make_unique<JedecFlashModel>(JedecPartConfig(r.deviceType, r.deviceVariant, r.deviceSize));
    case 1: case 2: case 40:
      return std::make_unique<I2cEepromModel>(I2cPartConfig(r.deviceType, r.deviceVariant, r.deviceSize));
    case 10: case 11: case 14: case 28: case 29: return MakeMcuChip(r);
    case 3: case 25: case 26: case 31: return MakeFlash12V(r.deviceType, r.deviceVariant, r.deviceSize);
    case 19: return MakeIntelWsm(r.deviceVariant, r.deviceSize);
    default:
      return nullptr;
  }
}

}  // namespace tilvar::sim
