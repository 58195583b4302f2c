// Values the PIC families and the file loads derive from the PIC word area.
#pragma once
#include <cstdint>

#include "buffer/chip_buffer.h"

namespace tilvar {

// The four low nibbles of the ID words from idAddress, most significant first.
uint16_t PicIdFromWords(const ChipBuffer& b, uint32_t idAddress);
// Words that program and verify process: programWords, or with skipBlank one
// more than the last word that is not blank (0x3FFF; 0x0FFF on 12-bit cores).
uint32_t CountPicUsedWords(const ChipBuffer& b, uint32_t programWords, bool skipBlank, bool core12);

}  // namespace tilvar
