// The firmware hub (82802, AT49LW, SST49LF, W39V/W49V) times in its
// parallel programming mode (row and column address cycles on R/C), at the
// board's tick of 0.838 us, and the counts its algorithms give.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::fwh_timing {

// The address cycle: row, R/C low, column, R/C high.
inline constexpr Ticks tRowSetup = 2_ticks;     // serial mode before the row's first bit
inline constexpr Ticks tAS = 2_ticks;           // a field shifted before R/C moves
inline constexpr Ticks tBusAddress = 4_ticks;   // bus mode before R/C rises
inline constexpr Ticks tAH = 20_ticks;          // R/C high: the column latched

// Reads.
inline constexpr Ticks tOEfwh = 2_ticks;        // outputs on before the byte is taken, and after
inline constexpr Ticks tAAread = 2_ticks;       // address cycle to the outputs on (read, blank check)
inline constexpr Ticks tAAverify = 5_ticks;     // the same in a verify
inline constexpr Ticks tStrobeIdle = 100_ticks;  // the strobe at rest before the gauge
inline constexpr Ticks tPM = 1000_ticks;        // parallel mode in place before the first address
inline constexpr Ticks tPMverify = 2000_ticks;  // the same before a verify
inline constexpr Ticks tPMoff = 1000_ticks;     // parallel mode left before the power-down
inline constexpr Ticks tPMoffRead = 1500_ticks;  // the same after a read or blank check
inline constexpr Ticks tPMoffVerify = 500_ticks;  // the same after a verify or an ID read
inline constexpr Ticks tPMoffErase = 200_ticks;   // the same after a block erase
inline constexpr Ticks tPMoffChipErase = 100_ticks;  // the same after a chip erase
inline constexpr Ticks tPMoffJedecId = 5000_ticks;   // the same after a JEDEC ID read

// Intel command set: commands and status.
inline constexpr Ticks tDS = 2_ticks;           // command or data on the bus before the strobe, and after
inline constexpr Ticks tDSclear = 4_ticks;      // the clear-status command on the bus before its strobe
inline constexpr Ticks tClearRecover = 1000_ticks;  // after clearing the status at a run's opening
inline constexpr Ticks tClearRetry = 100_ticks;     // after clearing a program error before the retry
inline constexpr Ticks tWPerase = 5_ticks;      // an erase command's strobe
inline constexpr Ticks tEraseSetup = 500_ticks;  // after the erase confirm, before the status polls
inline constexpr Ticks tStatus = 2_ticks;       // settling either side of a program's status read
inline constexpr Ticks tStatusErase = 4_ticks;  // the same during an erase
inline constexpr Ticks tIdCommand = 5_ticks;    // bus mode before the ID command's byte
inline constexpr Ticks tIdSetup = 10_ticks;     // the ID command's byte before its strobe, and after
inline constexpr Ticks tWPid = 5_ticks;         // the ID command's strobe
inline constexpr Ticks tAAid = 100_ticks;       // address cycle to the outputs on for an ID byte
inline constexpr Ticks tOEid = 3_ticks;         // outputs on before an ID byte is taken

// JEDEC command set.
inline constexpr Ticks tDSjedec = 3_ticks;      // a program prefix cycle's byte before its strobe
inline constexpr Ticks tWPHjedec = 5_ticks;     // after a prefix cycle's strobe, and after the prefix
inline constexpr Ticks tEraseLead = 10_ticks;   // a chip-erase cycle's address before its byte
inline constexpr Ticks tEraseDS = 5_ticks;      // a chip-erase cycle's byte before its strobe
inline constexpr Ticks tEraseWP = 10_ticks;     // a chip-erase cycle's strobe
inline constexpr Ticks tEraseWPH = 20_ticks;    // after a chip-erase cycle's strobe
inline constexpr Ticks tErasePoll = 10000_ticks;  // between two DQ7 polls of a chip erase (about 8 ms)
inline constexpr Ticks tPollGap = 5_ticks;      // after a DQ7 poll's read
inline constexpr int kErasePolls = 4000;        // DQ7 polls of a chip erase: about 40 s
inline constexpr Ticks tIdEntryDS = 5_ticks;    // an ID entry cycle's byte before its strobe, and after
inline constexpr Ticks tIdExitDS = 4_ticks;     // an ID exit cycle's byte before its strobe
inline constexpr Ticks tIdExitWPH = 10_ticks;   // after an ID exit cycle's strobe
inline constexpr Ticks tIdEntered = 10_ticks;   // ID mode in place before the first byte
inline constexpr Ticks tAAjedecId = 50_ticks;   // address cycle to the bus released for an ID byte
inline constexpr Ticks tBusOff = 5_ticks;       // the bus released before the outputs go on
inline constexpr Ticks tOEjedecId = 10_ticks;   // outputs on before a JEDEC ID byte is taken
inline constexpr Ticks tIdByteGap = 100_ticks;  // after a JEDEC ID byte

// A byte program ends within microseconds, a 64 KiB block erase within
// seconds; a chip still busy well past that is not going to finish.
inline constexpr double kProgramLimitSeconds = 0.005;
inline constexpr double kEraseLimitSeconds = 10.0;
inline constexpr int kProgramAttempts = 10;     // program writes of a byte before it fails
inline constexpr Ticks tWPstep = 2_ticks;       // a JEDEC retry's longer strobe
inline constexpr Ticks tWCstep = 2_ticks;       // a JEDEC retry's longer recovery

}  // namespace tilvar::fwh_timing
