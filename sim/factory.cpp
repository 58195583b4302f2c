#include "sim/factory.h"

// Model headers (one line each).
#include "sim/models/i2c_eeprom.h"
#include "sim/models/jedec_flash.h"
#include "sim/models/mcu.h"
#include "sim/models/pic.h"
#include "sim/models/uv_eprom.h"
#include "sim/models/serial_eeproms.h"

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
    case 16: case 17: case 18: return std::make_unique<PicModel>(PicPartConfig(r.deviceVariant));
    case 6: case 8: case 32: return MakeSerialEepromChip(r.deviceType, r.deviceVariant, r.deviceSize);
    default:
      return nullptr;
  }
}

}  // namespace tilvar::sim
