// Byte-wide flash with the Intel command set and write state machine
// (DeviceType 19): 28F001BX, 28F200/400/800/160 in byte mode, LH28F,
// 28F004/008/016, 28F002BC. Read, verify and blank check are the generic
// parallel routines.
#pragma once
#include <cstdint>
#include <vector>

#include "chips/common/intel_status.h"
#include "chips/flash28/flash28_chips.h"
#include "core/selection.h"

namespace tilvar {

void i28Fx00_Click(Session& s, const MenuItem& item);
void cbMemMapClick(Session& s, bool checked);

void IntelProgram(Session& s);
void IntelErase(Session& s);   // block erase, or every 8 KiB with MemMapErase
void IntelId(Session& s);

// One address in every block of a block layout, ascending, for a chip of
// `size` bytes.
std::vector<uint32_t> IntelBlockStarts(IntelBlocks blocks, uint32_t size);


}  // namespace tilvar
