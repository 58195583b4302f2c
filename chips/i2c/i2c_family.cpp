// The two-wire serial EEPROMs: DeviceType 1, 2 and 40.
#include "chips/i2c/i2c.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (i2c_chips.cpp).
std::vector<MenuFragment> I2cMenus();

Family I2cFamily() {
  Family f;
  f.name = "I2C EEPROM";
  f.menus = I2cMenus();
  f.handlers = {{Handler::M24C, &M24C_Click, {DeviceType::I2c, DeviceType::I2cTwoByteAddress, DeviceType::I2cX24C01}}};
  f.rows = {{{DeviceType::I2c, DeviceType::I2cTwoByteAddress, DeviceType::I2cX24C01}, {Run(I2cRead), Run(I2cProgram), Run(I2cVerify), kM1, kM2, kNothing},
             {"p24CSettings", "", false, false, false, false, kIdOff}}};
  return f;
}

}  // namespace tilvar
