// The MCS-48/41 microcontrollers: EPROM and OTP parts (DeviceType 28) and the
// ROM parts (29), which can only be read.
#include "chips/mcs48/mcs48.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (mcs48_chips.cpp).
std::vector<MenuFragment> Mcs48Menus();

Family Mcs48Family() {
  Family f;
  f.name = "MCS-48";
  f.menus = Mcs48Menus();
  f.handlers = {{Handler::D8748, &D8748_Click, {DeviceType::Mcs48, DeviceType::Mcs48Rom}}};
  f.rows = {
      {{DeviceType::Mcs48}, {Run(Mcs48Read), Run(Mcs48Program), Run(Mcs48Verify), Run(Mcs48BlankCheck), kM2, kNothing},
       {"", "", false, false, false, false, kEraseOff | kIdOff}},
      {{DeviceType::Mcs48Rom}, {Run(Mcs48Read), kNothing, Run(Mcs48Verify), kM1, kM2, kNothing},
       {"", "", false, false, false, false, kProgramButtonOff | kEraseOff | kIdOff}},
  };
  return f;
}

}  // namespace tilvar
