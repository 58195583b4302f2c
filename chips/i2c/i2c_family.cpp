// The two-wire serial EEPROMs: DeviceType 1, 2 and 40.
#include "chips/i2c/i2c.h"
#include "core/family.h"

namespace tilvar {

Family I2cFamily() {
  Family f;
  f.name = "I2C EEPROM";
  f.handlers = {{Handler::M24C, &M24C_Click, {DeviceType::I2c, DeviceType::I2cTwoByteAddress, DeviceType::I2cX24C01}}};
  f.rows = {{{DeviceType::I2c, DeviceType::I2cTwoByteAddress, DeviceType::I2cX24C01}, {Run(I2cRead), Run(I2cProgram), Run(I2cVerify), kM1, kM2, kNothing},
             {"p24CSettings", "", false, false, false, false, kIdOff}}};
  return f;
}

}  // namespace tilvar
