#include "core/pic_words.h"

namespace tilvar {

uint16_t PicIdFromWords(const Session& s) { return PicIdFromWords(s.buf, s.PicIdAddress); }

uint32_t CountPicUsedWords(const Session& s) {
  return CountPicUsedWords(s.buf, s.buf.PicProgramSize, s.profile.Skip0xFF, s.Pic12BitCore);
}

PicLayout PicLayoutOf(const Session& s) {
  const int32_t type = s.profile.DeviceType;
  PicLayout p;
  p.core = type == 18 ? PicCore::Bits12 : type == 16 || type == 17 ? PicCore::Bits14 : PicCore::None;
  p.idAddress = s.PicIdAddress;
  p.configAddress = s.PicConfigAddress;
  p.usedWords = s.PicUsedWords;
  p.dataEepromSize = s.PicDataEepromSize;
  return p;
}

void AfterPicLoad(Session& s) {
  ChipBuffer& b = s.buf;
  b.DeviceSize = b.PicProgramSize;
  s.PicConfigWord = b.Word(s.PicConfigAddress);
  s.PicIdValue = PicIdFromWords(s);
  for (uint32_t w = 0; w < 16384; ++w) b.SetWord(w, b.Word(w) & 0x3FFF);
  s.PicUsedWords = CountPicUsedWords(s);
}

}  // namespace tilvar
