#include "sim/factory.h"

#include "sim/models/cat64lc.h"
#include "sim/models/microwire_eeprom.h"
#include "sim/models/spi_eeprom.h"

namespace tilvar::sim {

// The chip a DeviceType 6 (SPI), 8 (Microwire) or 32 (CAT64LC) selection
// stands for; nullptr for other types. The 25Cxxx and M950xxx leaves share
// their Tags: the caption names the chip.
std::unique_ptr<ChipModel> MakeSerialEepromChip(const ChipRequest& r) {
  switch (r.deviceType) {
    case 6: {
      auto config = SpiPartConfig(r.deviceVariant, r.deviceSize);
      if (!r.caption.empty()) config.name = r.caption;
      return std::make_unique<SpiEepromModel>(std::move(config));
    }
    case 8: return std::make_unique<MicrowireEepromModel>(MicrowirePartConfig(r.deviceVariant, r.deviceSize));
    case 32: return std::make_unique<Cat64lcModel>(Cat64lcPartConfig(r.deviceVariant, r.deviceSize));
    default: return nullptr;
  }
}

}  // namespace tilvar::sim
