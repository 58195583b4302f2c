// MCS-48/41 microcontrollers in the MCS-48 adapter: the 8748H/8749H/8742H
// EPROM and OTP parts (DeviceType 28) and the mask-ROM parts (29), read only.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

void D8748_Click(Session& s, const MenuItem& item);

// The address cycle: the high address bits and the mode bit (0 program, 16
// read) shifted, then the low byte on the bus.
void Mcs48Address(Session& s, uint32_t address, uint32_t mode);

void Mcs48Read(Session& s);
void Mcs48Verify(Session& s);
void Mcs48BlankCheck(Session& s);
void Mcs48Program(Session& s);

}  // namespace tilvar
