// The SPI serial EEPROMs (DeviceType 6).
#include "chips/spi/spi.h"
#include "core/family.h"

namespace tilvar {

Family SpiFamily() {
  Family f;
  f.name = "SPI EEPROM";
  f.handlers = {{Handler::M25C, &M25C_Click}};
  f.rows = {
      {{6}, {Run(SpiRead), Run(SpiProgram), Run(SpiVerify), kM1, kM2, kNothing}},
  };
  return f;
}

}  // namespace tilvar
