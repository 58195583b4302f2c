// The SPI serial EEPROMs (DeviceType 6).
#include "chips/spi/spi.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (spi_chips.cpp).
std::vector<MenuFragment> SpiMenus();

Family SpiFamily() {
  Family f;
  f.name = "SPI EEPROM";
  f.menus = SpiMenus();
  f.handlers = {{Handler::M25C, &M25C_Click, {DeviceType::Spi}}};
  f.rows = {
      {{DeviceType::Spi}, {Run(SpiRead), Run(SpiProgram), Run(SpiVerify), kM1, kM2, kNothing},
       {"p25CxxxSetting", "", false, false, false, false, kEraseButtonOff | kIdOff}},
  };
  return f;
}

}  // namespace tilvar
