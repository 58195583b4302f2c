// The buffer checksum on the settings page: a 16-bit additive sum or the
// standard CRC-32, over the selected chip's bytes (20000 in PIC mode).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "buffer/chip_buffer.h"

namespace tilvar {

// Low 16 bits of the sum of the bytes as unsigned values.
uint16_t Sum16(const uint8_t* data, size_t n);
// Reflected CRC-32, polynomial 0xEDB88320, initial all ones, final complement.
uint32_t Crc32(const uint8_t* data, size_t n);

// Bytes the checksum covers: 20000 in PIC mode, else DeviceSize (never past
// the buffer).
uint32_t ChecksumRange(const ChipBuffer& buf, bool picMode);

// The text of edChecksum for the item of cbCheckType: 0 the sum ("0x%.4X"),
// any other the CRC (" 0x%.8X").
std::string ChecksumText(const ChipBuffer& buf, bool picMode, int checkType);

}  // namespace tilvar
