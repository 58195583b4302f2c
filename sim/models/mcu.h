// The microcontroller family's virtual chips: MCS-51 (DeviceType 10, 11), AVR
// (14), MCS-48/41 (28, 29).
#pragma once
#include <memory>

#include "sim/factory.h"

namespace tilvar::sim {

// nullptr when the request is another family's.
std::unique_ptr<ChipModel> MakeMcuChip(const ChipRequest& request);

}  // namespace tilvar::sim
