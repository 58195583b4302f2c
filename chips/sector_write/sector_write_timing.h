// The sector-write flash bus times (AT29C256/512/010A/020/040A, W29EE011,
// W29C020/040, SST29EE010 data sheets) at the board's tick of 0.838 us, and
// the counts their sequences give.
#pragma once
#include "core/chip_record.h"

namespace tilvar::sector_write_timing {

inline constexpr Ticks tWPsector = 3_ticks;  // /WE of a protection or erase cycle
inline constexpr Ticks tWPid = 2_ticks;      // /WE of an ID entry or exit cycle
inline constexpr Ticks tDSid = 1_ticks;      // the ID entry's data before /WE
inline constexpr Ticks tPU = 200_ticks;      // address register cleared before a sector's load
inline constexpr int kSectorAttempts = 20;   // loads of a sector before it fails
inline constexpr Ticks tPoll = 20000_ticks;  // one DQ7 poll of the chip erase (0.01 s shown)
inline constexpr int kErasePolls = 3000;     // 60 s
inline constexpr Ticks tPUid = 10000_ticks;  // supply settled before the ID entry
inline constexpr Ticks tIdEntryAtmel = 20_ticks;  // the ID entry to the first read
inline constexpr Ticks tIdEntryWinbond = 10_ticks;
inline constexpr Ticks tIdExitBefore = 10_ticks;  // the last read to the ID exit
inline constexpr Ticks tIdExit = 10000_ticks;  // the ID exit's recovery (tWC of the sheets' 10 ms)

}  // namespace tilvar::sector_write_timing
