#include "sim/factory.h"

#include "sim/models/cat64lc.h"
#include "sim/models/microwire_eeprom.h"

namespace tilvar::sim {

// The chip a DeviceType 8 (Microwire) or 32 (CAT64LC) selection stands for;
// nullptr for other types.
std::unique_ptr<ChipModel> MakeSerialEepromChip(const ChipRequest& r) {
  switch (r.deviceType) {
    case 8: return std::make_unique<MicrowireEepromModel>(MicrowirePartConfig(r.deviceVariant, r.deviceSize));
    case 32: return std::make_unique<Cat64lcModel>(Cat64lcPartConfig(r.deviceVariant, r.deviceSize));
    default: return nullptr;
  }
}

}  // namespace tilvar::sim
