#include "chips/pic/pic_session_words.h"

namespace tilvar {

uint16_t PicIdFromWords(const Session& s) { return PicIdFromWords(s.buf, PicOf(s).PicIdAddress); }

uint32_t CountPicUsedWords(const Session& s) {
  return CountPicUsedWords(s.buf, PicOf(s).PicProgramSize, s.profile.Skip0xFF, PicOf(s).Pic12BitCore);
}

PicLayout PicLayoutOf(const Session& s) {
  const DeviceType type = s.profile.DeviceType;
  PicLayout p;
  p.core = type == DeviceType::PicOtp12                                        ? PicCore::Bits12
           : type == DeviceType::PicOtp14 || type == DeviceType::PicFlash ? PicCore::Bits14
                                                                              : PicCore::None;
  p.idAddress = PicOf(s).PicIdAddress;
  p.configAddress = PicOf(s).PicConfigAddress;
  p.usedWords = PicOf(s).PicUsedWords;
  p.dataEepromSize = PicOf(s).PicDataEepromSize;
  return p;
}

void AfterPicLoad(Session& s) {
  ChipBuffer& b = s.buf;
  b.DeviceSize = PicOf(s).PicProgramSize;
  PicOf(s).PicConfigWord = b.Word(PicOf(s).PicConfigAddress);
  PicOf(s).PicIdValue = PicIdFromWords(s);
  for (uint32_t w = 0; w < 16384; ++w) b.SetWord(w, b.Word(w) & 0x3FFF);
  PicOf(s).PicUsedWords = CountPicUsedWords(s);
}

}  // namespace tilvar
