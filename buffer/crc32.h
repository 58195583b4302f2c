// The reflected CRC-32 (polynomial 0xEDB88320, initial 0xFFFFFFFF, final
// complement) that the checksum display and the ROM identification share.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tilvar {

uint32_t Crc32(const uint8_t* data, size_t n);

}  // namespace tilvar
