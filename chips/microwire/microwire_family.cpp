// The Microwire serial EEPROMs (DeviceType 8).
#include "chips/microwire/microwire.h"
#include "core/family.h"

namespace tilvar {

Family MicrowireFamily() {
  Family f;
  f.name = "Microwire EEPROM";
  f.handlers = {{Handler::M93C, &M93C_Click, {DeviceType::Microwire}}};
  f.rows = {
      {{DeviceType::Microwire}, {Run(MwRead), Run(MwProgram), Run(MwVerify), kM1, Run(MwErase), kNothing}},
  };
  return f;
}

}  // namespace tilvar
