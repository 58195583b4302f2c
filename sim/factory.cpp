#include "sim/factory.h"

// Model headers (one line each).
#include "sim/models/uv_eprom.h"

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeVirtualChip(const ChipRequest& r) {
  switch (r.deviceType) {
    // One case (or group of cases) per family.
    case 0: case 13: case 33: return MakeUvEprom(r.deviceType, r.deviceVariant);
    default:
      return nullptr;
  }
}

}  // namespace tilvar::sim
