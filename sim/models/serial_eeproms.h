// The SPI, Microwire and CAT64LC serial EEPROMs as one family of virtual chips.
#pragma once
#include <cstdint>
#include <memory>

#include "sim/chip_model.h"

namespace tilvar::sim {

// The chip a DeviceType 6 (SPI), 8 (Microwire) or 32 (CAT64LC) selection
// stands for; nullptr for other types.
std::unique_ptr<ChipModel> MakeSerialEepromChip(int32_t deviceType, int32_t tag, uint32_t size);

}  // namespace tilvar::sim
