// Word-wide JEDEC flash: the 8/16-bit 29Fx00/29LVx00 parts, the MX29F1610
// and the AT49F2048A..8011 in byte mode in the 8-bit socket (DeviceType 15),
// and the MBM29LVx00 and SST 39LF/VFx00A in word mode behind the TSOP48
// 16-bit adapter (45). Byte mode reads, verifies and blank-checks with the
// generic routines; word mode with word_bus.h.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

// Selection handlers.
void Am29Fx00_Click(Session& s, const MenuItem& item);
void MBM29LV160Click(Session& s, const MenuItem& item);

// DeviceType 15 (byte mode, commands at 0xAAAAA/0x55555).
void ByteModeProgram(Session& s);   // dispatches to one of the next three
void ByteModePlainProgram(Session& s);
void ByteModeStatusProgram(Session& s);   // MX29F1610
void ByteModeBypassProgram(Session& s);   // FujitsuFastMode
void ByteModeChipErase(Session& s);
void ByteModeId(Session& s);

// DeviceType 45 (word mode, commands at 0x55555/0xAAAAA).
void WordProgram(Session& s);       // the word or the unlock-bypass word program
void WordChipErase(Session& s);
void WordId(Session& s);

}  // namespace tilvar
