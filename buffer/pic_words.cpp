#include "buffer/pic_words.h"

#include <algorithm>

namespace tilvar {

uint16_t PicIdFromWords(const Session& s) {
  uint16_t id = 0;
  for (uint32_t k = 0; k < 4; ++k) id = static_cast<uint16_t>(id << 4 | (s.buf.Word(uint64_t{s.PicIdAddress} + k) & 0xF));
  return id;
}

uint32_t CountPicUsedWords(const Session& s) {
  const uint32_t size = s.buf.PicProgramSize;
  if (!s.profile.Skip0xFF) return size;
  const uint16_t blank = s.Pic12BitCore ? 0x0FFF : 0x3FFF;
  for (uint32_t w = std::min(size, ChipBuffer::kWords); w > 0; --w) {
    if (s.buf.Word(w - 1) != blank) return w;
  }
  return 0;
}

}  // namespace tilvar
