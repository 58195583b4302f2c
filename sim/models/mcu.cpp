#include "sim/models/mcu.h"

#include "sim/models/avr.h"
#include "sim/models/mcs48.h"
#include "sim/models/mcs51.h"

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeMcuChip(const ChipRequest& r) {
  switch (r.deviceType) {
    case 10: return std::make_unique<Mcs51Model>(Mcs51PartFor(r.deviceVariant, r.deviceSize));
    case 11: return std::make_unique<At89Cx051Model>(r.deviceSize);
    case 14: return std::make_unique<AvrModel>(AvrPartFor(r.deviceVariant));
    case 28: return std::make_unique<Mcs48Model>(r.deviceSize, false);
    case 29: return std::make_unique<Mcs48Model>(r.deviceSize, true);
    default: return nullptr;
  }
}

}  // namespace tilvar::sim
