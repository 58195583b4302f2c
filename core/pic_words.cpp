#include "core/pic_words.h"

namespace tilvar {

uint16_t PicIdFromWords(const Session& s) { return PicIdFromWords(s.buf, s.pic.PicIdAddress); }

uint32_t CountPicUsedWords(const Session& s) {
  return CountPicUsedWords(s.buf, s.buf.PicProgramSize, s.profile.Skip0xFF, s.pic.Pic12BitCore);
}

PicLayout PicLayoutOf(const Session& s) {
  const int32_t type = s.profile.DeviceType;
  PicLayout p;
  p.core = type == 18 ? PicCore::Bits12 : type == 16 || type == 17 ? PicCore::Bits14 : PicCore::None;
  p.idAddress = s.pic.PicIdAddress;
  p.configAddress = s.pic.PicConfigAddress;
  p.usedWords = s.pic.PicUsedWords;
  p.dataEepromSize = s.pic.PicDataEepromSize;
  return p;
}

void AfterPicLoad(Session& s) {
  ChipBuffer& b = s.buf;
  b.DeviceSize = b.PicProgramSize;
  s.pic.PicConfigWord = b.Word(s.pic.PicConfigAddress);
  s.pic.PicIdValue = PicIdFromWords(s);
  for (uint32_t w = 0; w < 16384; ++w) b.SetWord(w, b.Word(w) & 0x3FFF);
  s.pic.PicUsedWords = CountPicUsedWords(s);
}

}  // namespace tilvar
