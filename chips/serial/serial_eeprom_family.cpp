// The SPI (DeviceType 6), Microwire (8) and CAT64LC (32) serial EEPROMs.
#include "chips/serial/serial_eeprom.h"
#include "core/family.h"

namespace tilvar {

Family SerialEepromFamily() {
  Family f;
  f.name = "SPI, Microwire and CAT64LC EEPROM";
  f.handlers = {{Handler::M25C, &M25C_Click}, {Handler::M93C, &M93C_Click}, {Handler::CAT64LC10, &CAT64LC10_Click}};
  f.rows = {
      {{6}, {Run(SpiRead), Run(SpiProgram), Run(SpiVerify), kM1, kM2, kNothing}},
      {{8}, {Run(MwRead), Run(MwProgram), Run(MwVerify), kM1, Run(MwErase), kNothing}},
      {{32}, {Run(Cat64lcRead), Run(Cat64lcProgram), Run(Cat64lcVerify), kM1, kM2, kNothing}},
  };
  return f;
}

}  // namespace tilvar
