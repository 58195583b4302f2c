// The MCS-51 microcontrollers: the 40-pin parts (DeviceType 10) and the
// 20-pin AT89Cx051 (11).
#include "chips/mcs51/mcs51.h"
#include "chips/mcs51/mcs51_state.h"
#include "core/family.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

// The family's part of the device menu (mcs51_chips.cpp).
std::vector<MenuFragment> Mcs51Menus();

namespace {

void LockRadio(const Session& s, PanelState& p) {
  if (s.controls.mcs51_ModeLock >= 0 && s.controls.mcs51_ModeLock <= 3) p.lockRadio = s.controls.mcs51_ModeLock;
}

// The read-outs show the MCS-51 pair for the parts that use it.
hw::TimingPair Mcs51Timing(const Session& s) {
  const DeviceType t = s.profile.DeviceType;
  if (t == DeviceType::Mcs51 || t == DeviceType::Mcs51Pin20) return {Mcs51Of(s).Mcs51Twp, Mcs51Of(s).Mcs51Twc};
  return {s.profile.ProgramPulseTicks, s.profile.WriteCycleTicks};
}

void TrackBar(Session& s, bool twp, int32_t value) { (twp ? Mcs51Of(s).Mcs51Twp : Mcs51Of(s).Mcs51Twc) = value; }

}  // namespace

Family Mcs51Family() {
  Family f;
  f.name = "MCS-51";
  f.menus = Mcs51Menus();
  f.handlers = {{Handler::muMCS51, &muMCS51_Click, {DeviceType::Mcs51, DeviceType::Mcs51OwnPanel}},
                {Handler::AT89Cx051, &AT89Cx051_Click, {DeviceType::Mcs51Pin20}}};
  const PanelRule group{"pMCS51Setting", "", false, false, true, true, 0, &LockRadio};
  f.rows = {
      {{DeviceType::Mcs51, DeviceType::Mcs51Pin20}, {Run(Mcs51Read), Run(Mcs51Program), Run(Mcs51Verify), Run(Mcs51BlankCheck), Run(Mcs51Erase), Run(Mcs51GetId)},
       group, IdRead::AsProgram},
      // The AT89C51 of its own panel: the menu never selects it.
      {{DeviceType::Mcs51OwnPanel}, {kNothing, kNothing, kNothing, kNothing, kM2, kNothing}, group, IdRead::AsProgram},
  };
  f.tools = {
      {"lock", T("Zastosuj wybraną blokadę"), {DeviceType::Mcs51, DeviceType::Mcs51Pin20}, &Mcs51LockRun, true, true},
      {"read-lock", T("Odczyt bitu blokady"), {DeviceType::Mcs51, DeviceType::Mcs51Pin20}, &Mcs51ShowLockBits, false, true},
      {"spi", T("Zatwierdź SPI"), {DeviceType::Mcs51}, &Mcs51WriteSpi, false, true},
  };
  f.shownTiming = &Mcs51Timing;
  f.trackBar = &TrackBar;
  return f;
}

}  // namespace tilvar
