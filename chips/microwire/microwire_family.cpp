// The Microwire serial EEPROMs (DeviceType 8).
#include "chips/microwire/microwire.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (microwire_chips.cpp).
std::vector<MenuFragment> MicrowireMenus();

Family MicrowireFamily() {
  Family f;
  f.name = "Microwire EEPROM";
  f.menus = MicrowireMenus();
  f.handlers = {{Handler::M93C, &M93C_Click, {DeviceType::Microwire}}};
  f.rows = {
      {{DeviceType::Microwire}, {Run(MwRead), Run(MwProgram), Run(MwVerify), kM1, Run(MwErase), kNothing}},
  };
  return f;
}

}  // namespace tilvar
