#include "chips/common/shutdown.h"

#include "chips/common/parallel_timing.h"

namespace tilvar {

void SerialShutdown(hw::Programmer& p) {
  hw::Port& port = p.port;
  port.ControlShadow |= hw::kC0;
  port.DataShadow &= static_cast<uint8_t>(~(hw::kD0 | hw::kD1));
  port.WriteControl();
  port.WriteData();
  hw::DelayTicks(p, parallel::tSerialOff.count);
  hw::SetControl(p, hw::kC2, false);
}

}  // namespace tilvar
