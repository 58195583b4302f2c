#include "buffer/pic_words.h"

#include <algorithm>

namespace tilvar {

uint16_t PicIdFromWords(const ChipBuffer& b, uint32_t idAddress) {
  uint16_t id = 0;
  for (uint32_t k = 0; k < 4; ++k) id = static_cast<uint16_t>(id << 4 | (b.Word(uint64_t{idAddress} + k) & 0xF));
  return id;
}

uint32_t CountPicUsedWords(const ChipBuffer& b, uint32_t programWords, bool skipBlank, bool core12) {
  if (!skipBlank) return programWords;
  const uint16_t blank = core12 ? 0x0FFF : 0x3FFF;
  for (uint32_t w = std::min(programWords, ChipBuffer::kWords); w > 0; --w) {
    if (b.Word(w - 1) != blank) return w;
  }
  return 0;
}

}  // namespace tilvar
