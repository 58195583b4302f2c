// The CAT64LC serial EEPROMs (DeviceType 32).
#include "chips/cat64lc/cat64lc.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (cat64lc_chips.cpp).
std::vector<MenuFragment> Cat64lcMenus();

Family Cat64lcFamily() {
  Family f;
  f.name = "CAT64LC EEPROM";
  f.menus = Cat64lcMenus();
  f.handlers = {{Handler::CAT64LC10, &CAT64LC10_Click, {DeviceType::Cat64lc}}};
  f.rows = {
      {{DeviceType::Cat64lc}, {Run(Cat64lcRead), Run(Cat64lcProgram), Run(Cat64lcVerify), kM1, kM2, kNothing}},
  };
  return f;
}

}  // namespace tilvar
