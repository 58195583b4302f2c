#include "sim/models/serial_eeproms.h"

#include "sim/models/cat64lc.h"
#include "sim/models/microwire_eeprom.h"
#include "sim/models/spi_eeprom.h"

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeSerialEepromChip(int32_t deviceType, int32_t tag, uint32_t size) {
  switch (deviceType) {
    case 6: return std::make_unique<SpiEepromModel>(SpiPartConfig(tag, size));
    case 8: return std::make_unique<MicrowireEepromModel>(MicrowirePartConfig(tag, size));
    case 32: return std::make_unique<Cat64lcModel>(Cat64lcPartConfig(tag, size));
    default: return nullptr;
  }
}

}  // namespace tilvar::sim
