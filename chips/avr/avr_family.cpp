// The AVR microcontrollers in high-voltage parallel programming (DeviceType 14).
#include <algorithm>
#include <cstring>

#include "chips/avr/avr.h"
#include "chips/avr/avr_state.h"
#include "core/family.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

// The family's part of the device menu (avr_chips.cpp).
std::vector<MenuFragment> AvrMenus();

namespace {

hw::TimingPair AvrTiming(const Session& s) { return {AvrOf(s).AvrTwp, AvrOf(s).AvrTwc}; }

void TrackBar(Session& s, bool twp, int32_t value) { (twp ? AvrOf(s).AvrTwp : AvrOf(s).AvrTwc) = value; }

// Flash at 0, the EEPROM at its area: where a file's data belong.
std::vector<FileArea> Areas(const Session& s) {
  return {{0, AvrOf(s).AvrFlashSize}, {s.buf.EepromAreaOffset, AvrOf(s).AvrEepromSize}};
}

// A file's records split between the memories: the flash data's end is the
// flash run's length, EEPROM records in the file are kept for the EEPROM run.
// A file without EEPROM data leaves the area blank and the EEPROM alone.
void AfterLoad(Session& s, InputFormat format) {
  if (format == InputFormat::Eep) return;
  ChipBuffer& b = s.buf;
  b.DeviceSize = AvrOf(s).AvrFlashSize;
  const uint32_t from = b.EepromAreaOffset;
  uint32_t flashEnd = 0, eepromEnd = 0;
  if (format != InputFormat::Binary) {
    for (const Span& sp : s.LastLoad.spans) {
      if (sp.start < from) flashEnd = std::max(flashEnd, std::min(sp.end, from));
      if (sp.end > from) eepromEnd = std::max(eepromEnd, sp.end - from);
    }
    b.DataLength = flashEnd;
  }
  b.EepromDataLength = std::min(eepromEnd, AvrOf(s).AvrEepromSize);
  const uint32_t keep = from + b.EepromDataLength;
  if (keep < ChipBuffer::kSize)
    std::memset(b.data() + keep, 0xFF, std::min<uint32_t>(0x10000 - b.EepromDataLength, ChipBuffer::kSize - keep));
}

}  // namespace

Family AvrFamily() {
  Family f;
  f.name = "AVR";
  f.menus = AvrMenus();
  f.handlers = {{Handler::AVR, &AVR_Click, {DeviceType::Avr}}};
  f.rows = {
      {{DeviceType::Avr}, {Run(AvrReadChip), Run(AvrProgram), Run(AvrVerify), Run(AvrBlankCheck), Run(AvrErase), Run(AvrGetId)},
       {"pAVRsetting", "", false, false, true}, IdRead::AsProgram},
  };
  f.tools = {
      {"avr-lock", T("Zablokowanie układu"), {DeviceType::Avr}, &AvrLockRun, false, true},
      {"avr-fuse", T("Wypal bit"), {DeviceType::Avr}, &AvrFuseRun, false, true},
  };
  f.shownTiming = &AvrTiming;
  f.trackBar = &TrackBar;
  f.afterLoad = &AfterLoad;
  f.fileAreas = &Areas;
  return f;
}

}  // namespace tilvar
