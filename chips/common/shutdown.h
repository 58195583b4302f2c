// The end of a bit-banged serial run (I2C, PIC programming).
#pragma once
#include "hw/bus.h"

namespace tilvar {

// Control bit 0 set, data bits 0 and 1 cleared, 10 ms, then the supply off.
void SerialShutdown(hw::Programmer& p);

}  // namespace tilvar
