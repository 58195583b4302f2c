#include "buffer/checksum.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tilvar {

uint16_t Sum16(const uint8_t* data, size_t n) {
  // Eight bytes at a time into two sets of four 16-bit lanes (even and odd
  // bytes), folded every 256 steps before a lane can overflow (256 * 255 fits).
  uint64_t total = 0;
  size_t i = 0;
  constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
  while (n - i >= 8) {
    const size_t block = std::min<size_t>((n - i) / 8, 256);
    uint64_t even = 0, odd = 0;
    for (size_t k = 0; k < block; ++k, i += 8) {
      uint64_t v;
      std::memcpy(&v, data + i, 8);
      even += v & kLow;
      odd += (v >> 8) & kLow;
    }
    for (uint64_t lanes : {even, odd}) {
      total += (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    }
  }
  for (; i < n; ++i) total += data[i];
  return static_cast<uint16_t>(total);
}

uint32_t Crc32(const uint8_t* data, size_t n) {
  uLong crc = crc32(0L, Z_NULL, 0);
  constexpr size_t kChunk = std::numeric_limits<uInt>::max();
  while (n > 0) {
    const size_t part = std::min(n, kChunk);
    crc = crc32(crc, data, static_cast<uInt>(part));
    data += part;
    n -= part;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t ChecksumRange(const ChipBuffer& buf, bool picMode) {
  return std::min<uint32_t>(picMode ? 20000u : buf.DeviceSize, ChipBuffer::kSize);
}

std::string ChecksumText(const ChipBuffer& buf, bool picMode, int checkType) {
  const uint32_t n = ChecksumRange(buf, picMode);
  char text[16];
  if (checkType == 0) {
    std::snprintf(text, sizeof text, "0x%.4X", static_cast<unsigned>(Sum16(buf.data(), n)));
  } else {
    std::snprintf(text, sizeof text, " 0x%.8X", static_cast<unsigned>(Crc32(buf.data(), n)));
  }
  return text;
}

}  // namespace tilvar
