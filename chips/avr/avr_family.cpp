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

// A flash file leaves the EEPROM area blank.
void AfterLoad(Session& s, InputFormat format) {
  if (format == InputFormat::Eep) return;
  s.buf.DeviceSize = AvrOf(s).AvrFlashSize;
  const uint32_t from = s.buf.EepromAreaOffset;
  if (from < ChipBuffer::kSize) std::memset(s.buf.data() + from, 0xFF, std::min<uint32_t>(0x10000, ChipBuffer::kSize - from));
}

}  // namespace

Family AvrFamily() {
  Family f;
  f.name = "AVR";
  f.menus = AvrMenus();
  f.handlers = {{Handler::AVR, &AVR_Click, {DeviceType::Avr}}};
  f.rows = {
      {{DeviceType::Avr}, {Run(AvrReadChip), Run(AvrProgram), Run(AvrVerify), Run(AvrBlankCheck), Run(AvrErase), Run(AvrGetId)},
       {"pAVRsetting", "", false, false, true}},
  };
  f.tools = {
      {"avr-lock", T("Zablokowanie układu"), {DeviceType::Avr}, &AvrLockRun, false, true},
      {"avr-fuse", T("Wypal bit"), {DeviceType::Avr}, &AvrFuseRun, false, true},
  };
  f.shownTiming = &AvrTiming;
  f.trackBar = &TrackBar;
  f.afterLoad = &AfterLoad;
  return f;
}

}  // namespace tilvar
