// Firmware Hub and LPC flash through the hub adapter's multiplexed address:
// the 82802AB/AC and AT49LW040/080 with the Intel command set (DeviceType 34)
// and the SST49LF0x0A, SST49LF020/030A/040/080A, W49V002A and W39V040A with the
// JEDEC one (35). Both share the read, verify and blank check here.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

void N82802AB_Click(Session& s, const MenuItem& item);
void SST49LF002_Click(Session& s, const MenuItem& item);

// The address cycle: the row (address bits 0-10) shifted and latched as
// control bit 2 falls, the power-on delay, the column (bits 11-19) shifted
// and latched as the bit rises. Ends in bus mode.
void FwhShiftAddress(Session& s, uint32_t address);

void FwhRead(Session& s);
void FwhVerify(Session& s);
void FwhBlankCheck(Session& s);
void FwhIntelProgram(Session& s);   // 34
void FwhBlockErase(Session& s);     // 34
void FwhIntelId(Session& s);        // 34
void FwhJedecProgram(Session& s);   // 35
void FwhChipErase(Session& s);      // 35
void FwhJedecId(Session& s);        // 35

}  // namespace tilvar
