#include "sim/factory.h"

// Model headers (one line each).

namespace tilvar::sim {

std::unique_ptr<ChipModel> MakeVirtualChip(const ChipRequest& r) {
  switch (r.deviceType) {
    // One case (or group of cases) per family.
    default:
      return nullptr;
  }
}

}  // namespace tilvar::sim
