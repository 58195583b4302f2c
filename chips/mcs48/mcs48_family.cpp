// The MCS-48/41 microcontrollers: EPROM and OTP parts (DeviceType 28) and the
// ROM parts (29), which can only be read.
#include "chips/mcs48/mcs48.h"
#include "core/family.h"

namespace tilvar {

Family Mcs48Family() {
  Family f;
  f.name = "MCS-48";
  f.handlers = {{Handler::D8748, &D8748_Click}};
  f.rows = {
      {{28}, {Run(Mcs48Read), Run(Mcs48Program), Run(Mcs48Verify), Run(Mcs48BlankCheck), kM2, kNothing}},
      {{29}, {Run(Mcs48Read), kNothing, Run(Mcs48Verify), kM1, kM2, kNothing}},
  };
  return f;
}

}  // namespace tilvar
