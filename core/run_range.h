// The buffer indexes a program or verify run covers.
#pragma once
#include <cstdint>

#include "buffer/chip_buffer.h"

namespace tilvar {

// DataLength counts the bytes loaded: a run covers indexes 0 to
// DataLength - 1, or the whole chip when the data reaches its end (a read
// sets DataLength to the chip's size). One rule for every family, so no run
// writes a byte past the file nor verifies one it never programmed.
inline uint32_t RunCount(const ChipBuffer& b) { return b.DataLength < b.DeviceSize ? b.DataLength : b.DeviceSize; }

}  // namespace tilvar
