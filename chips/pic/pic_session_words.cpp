#include "chips/pic/pic_session_words.h"

#include <algorithm>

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

std::vector<FileArea> PicFileAreas(const Session& s) {
  const PicState& p = PicOf(s);
  std::vector<FileArea> areas{{0, 2 * p.PicProgramSize}};
  if (p.Pic12BitCore) {
    areas.push_back({2 * p.PicIdAddress, 2 * p.PicIdWordCount});
    areas.push_back({2 * p.PicConfigAddress, 2});
  } else {
    // The IDs up to the configuration word (the device ID between them reads back only).
    areas.push_back({2 * p.PicIdAddress, 2 * (p.PicConfigAddress - p.PicIdAddress + 1)});
    if (p.PicDataEepromSize != 0) areas.push_back({2 * kPicDataEepromWord, 2 * p.PicDataEepromSize});
  }
  return areas;
}

void AfterPicLoad(Session& s) {
  ChipBuffer& b = s.buf;
  PicState& p = PicOf(s);
  // Each memory's cells: the core's width for program, ID and configuration
  // words, a byte for the data EEPROM. The first wider word is refused
  // before the port; a run that goes on gets it masked.
  p.WideWordLoaded = false;
  uint32_t eepromWords = 0;
  const auto cells = [&p](const FileArea& a) {
    return a.start == 2 * kPicDataEepromWord && !p.Pic12BitCore ? uint16_t{0x00FF} : p.PicWordMask;
  };
  const std::vector<FileArea> areas = PicFileAreas(s);
  for (const FileArea& a : areas) {
    for (uint32_t w = a.start / 2; w < (a.start + a.size) / 2 && !p.WideWordLoaded; ++w) {
      if ((b.Word(w) & ~cells(a)) == 0) continue;
      p.WideWordLoaded = true;
      p.WideWordAddress = w;
      p.WideWordValue = b.Word(w);
    }
    if (cells(a) == 0x00FF && s.LastLoadFormat != InputFormat::Binary) {
      for (const Span& sp : s.LastLoad.spans) {
        const uint32_t end = std::min(sp.end, a.start + a.size);
        if (sp.start < end && end > a.start) eepromWords = std::max(eepromWords, (end - a.start + 1) / 2);
      }
    }
  }
  b.DeviceSize = p.PicProgramSize;
  p.PicConfigWord = b.Word(p.PicConfigAddress);
  p.PicIdValue = PicIdFromWords(s);
  for (uint32_t w = 0; w < 16384; ++w) b.SetWord(w, b.Word(w) & 0x3FFF);
  for (const FileArea& a : areas) {
    if (cells(a) == 0x00FF) continue;
    for (uint32_t w = a.start / 2; w < (a.start + a.size) / 2; ++w) b.SetWord(w, b.Word(w) & cells(a));
  }
  b.EepromDataLength = eepromWords;
  p.PicUsedWords = CountPicUsedWords(s);
}

}  // namespace tilvar
