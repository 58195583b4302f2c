// The Intel 16-bit boot-block flash (28F400/800/160/320 B3 and C3) times on
// the TSOP48 adapter and the modified 16-bit EPROM adapter, at the board's
// tick of 0.838 us, and the counts their algorithms give.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::boot16_timing {

// A command write: the word on the bus, /WE low (tWP), then the recovery.
inline constexpr Ticks tDS = 30_ticks;          // a block command's word on the bus before /WE
inline constexpr Ticks tDSprogram = 8_ticks;    // a program command's word or data on the bus before /WE
inline constexpr Ticks tDSpair = 2_ticks;       // a byte on the EPROM adapter's bus before /WE
inline constexpr Ticks tBusPair = 5_ticks;      // bus mode before an unlock on the EPROM adapter
inline constexpr Ticks tBusErase = 1_ticks;     // bus mode before an erase on the EPROM adapter
inline constexpr Ticks tWP = 5_ticks;           // /WE low for a block command
inline constexpr Ticks tWPcommand = 4_ticks;    // /WE low for a program or clear-status command
inline constexpr Ticks tWPpair = 3_ticks;       // /WE low for the program command on the EPROM adapter
inline constexpr Ticks tWPH = 100_ticks;        // after a lock-setup or read-array command
inline constexpr Ticks tWPHconfirm = 500_ticks;  // after a confirm (unlock, erase), before the next
inline constexpr Ticks tWPHerase = 3_ticks;     // after the erase setup, before its confirm
inline constexpr Ticks tWPHcommand = 5_ticks;   // after a program or clear-status command
inline constexpr Ticks tWCpair = 80_ticks;      // a lane's write on the EPROM adapter: tWC and this more
inline constexpr Ticks tOEpair = 2_ticks;       // the lane's outputs on before its byte is taken
inline constexpr Ticks tStatusErase = 4_ticks;  // settling either side of an erase's status read

// The identifier and CFI reads.
inline constexpr Ticks tAddress = 5_ticks;      // address 0 shifted before the ID command
inline constexpr Ticks tIdData = 100_ticks;     // the ID command's word on the bus before its strobe
inline constexpr Ticks tIdSetup = 3_ticks;      // before the ID command's strobe
inline constexpr Ticks tWPid = 5_ticks;         // the ID command's strobe
inline constexpr Ticks tIdRecover = 5_ticks;    // after the ID command's strobe
inline constexpr Ticks tTableBlip = 10_ticks;   // bus mode held before a table word is read
inline constexpr Ticks tTableOE = 1_ticks;      // outputs on before a table word's lanes are read
inline constexpr Ticks tOEid = 80_ticks;        // the high lane's outputs on for an identifier word
inline constexpr Ticks tOEcfiWord = 30_ticks;       // the high lane's outputs on for a CFI word
inline constexpr Ticks tIdGap = 300_ticks;      // after an identifier word
inline constexpr Ticks tCfiGap = 200_ticks;     // after a CFI word
inline constexpr Ticks tOEpairId = 1_ticks;     // outputs on before an identifier byte on the EPROM adapter
inline constexpr Ticks tIdGapPair = 100_ticks;  // after the first identifier byte on the EPROM adapter

// The data sheets' worst case is 5 s for a main block; the bound only
// catches a chip that never finishes.
inline constexpr double kEraseLimitSeconds = 30.0;
inline constexpr int kWordAttempts = 4;   // program writes of a word before it fails
inline constexpr int kPairAttempts = 5;   // program writes of a byte pair before it fails

}  // namespace tilvar::boot16_timing
