// The JEDEC flash bus times (Am29F010/040, Am29F002/400, Am29LV160, MBM29LV,
// SST39SF/39VF, AT49F, MX29F and the ST/EON sector-protection notes) at the
// board's tick of 0.838 us, and the counts their sequences give.
#pragma once
#include <cstdint>

#include "core/chip_record.h"

namespace tilvar::jedec_timing {

inline constexpr Ticks kNoWait = 0_ticks;  // the next access follows at once

// ---------------------------------------------------------------------------
// Command cycles of the 5 V parts (by form: standard S, sequential A, their
// one-bit-step variants SF and AF, the erase E, the ID entries I1 and I2, the
// ID exit X, the unlock-bypass B)

inline constexpr Ticks tDS_S = 3_ticks;      // data on the bus before /WE
inline constexpr Ticks tDS_A = 2_ticks;
inline constexpr Ticks tDS_SF = 2_ticks;
inline constexpr Ticks tWPH_S = 10_ticks;    // /WE high after the cycle
inline constexpr Ticks tWPH_A = 5_ticks;
inline constexpr Ticks tWPH_B = 4_ticks;
inline constexpr Ticks tWPH_SF = 8_ticks;
inline constexpr Ticks tWPH_AF = 4_ticks;
inline constexpr Ticks tCommand_A = 5_ticks;  // after the third (command) cycle, sequential form
inline constexpr Ticks tCommand_AF = 2_ticks;
inline constexpr Ticks tWP_I2 = 5_ticks;     // /WE of the forms with their own width
inline constexpr Ticks tWP_X = 1_ticks;
inline constexpr Ticks tWP_B = 2_ticks;
inline constexpr Ticks tAS_E = 2_ticks;      // ShiftOut's settle of the erase and ID-entry forms
inline constexpr Ticks tAS_I1 = 4_ticks;
inline constexpr Ticks tDS_I1 = 4_ticks;     // WriteDataByte's settle of the ID entry
inline constexpr Ticks tAH = 4_ticks;        // address to data, data to /WE (E, I1)
inline constexpr Ticks tWP_E = 10_ticks;
inline constexpr Ticks tWPH_E = 20_ticks;
inline constexpr Ticks tStepClock = 2_ticks;  // the one-bit address step's clock high

// Program runs.
inline constexpr Ticks tReadBack = 2_ticks;  // data before /WE, and outputs on before the read-back
inline constexpr Ticks tReadBackBypass = 1_ticks;  // ... in the unlock-bypass runs
inline constexpr Ticks tRetryStep = 5_ticks;  // a standard program retry lengthens tWP and tWC by this
inline constexpr int kProgramAttempts = 11;
inline constexpr Ticks tBootRetryStep = 2_ticks;  // the boot-block program's retries
inline constexpr int kBootAttempts = 10;
inline constexpr Ticks tBootAS = 1_ticks;    // ShiftOut's settle before the data
inline constexpr Ticks tBootDS = 2_ticks;    // WriteDataByte's settle
inline constexpr Ticks tBypassRetryStep = 20_ticks;  // a bypass retry lengthens only the recovery
inline constexpr Ticks tBypassRecoveryMax = 100_ticks;
inline constexpr Ticks tBypassDS = 1_ticks;  // 0xA0 before /WE
inline constexpr Ticks tBypassWP = 2_ticks;
inline constexpr Ticks tBypassWPH = 5_ticks;
inline constexpr Ticks tVIDR = 1000_ticks;   // RESET/Vpp (12 V or not) settled before the first command
inline constexpr Ticks tVIDRbypass = 500_ticks;  // ... before an unlock-bypass or byte-mode run
inline constexpr Ticks tRH = 100_ticks;      // RESET back to 5 V after the boot-block program
inline constexpr Ticks tRHbypass = 1500_ticks;  // ... before the bypass reset cycles
inline constexpr Ticks tRHbyte = 500_ticks;  // ... after a byte-mode program

// Chip erase, polled on DQ7.
inline constexpr Ticks tPoll = 10000_ticks;  // a poll (the time shows as 0.01 s a poll)
inline constexpr int kErasePolls = 4000;     // 40 s
inline constexpr int kByteErasePolls = 50000;
inline constexpr Ticks tEraseStart = 150_ticks;  // the erase command to the first poll
inline constexpr Ticks tPollHold = 2_ticks;  // after a byte-mode poll's read
inline constexpr Ticks tPollBus = 10_ticks;  // the word-mode poll's bus-mode blip
inline constexpr Ticks tPollOE = 5_ticks;    // outputs on before the word-mode poll's read

// ID and CFI.
inline constexpr Ticks tPUid = 100_ticks;    // supply settled before the ID entry
inline constexpr Ticks tIdEntry = 1000_ticks;  // the ID entry to the first code (form 1)
inline constexpr Ticks tIdCode = 500_ticks;  // between the maker and device code reads (form 1)
inline constexpr Ticks tIdRead = 10_ticks;   // the entry to the reads, the reads to the exit (form 2)
inline constexpr Ticks tIdExit = 10000_ticks;  // after the ID exit
inline constexpr Ticks tResetBefore = 100_ticks;  // the reset cycle: before, data set-up, /WE, after
inline constexpr Ticks tResetDS = 1_ticks;
inline constexpr Ticks tResetWP = 2_ticks;
inline constexpr Ticks tReset = 200_ticks;
inline constexpr Ticks tCfiAS = 4_ticks;     // the CFI query: bus mode, data, /WE, after
inline constexpr Ticks tCfiDS = 5_ticks;
inline constexpr Ticks tCfiWP = 5_ticks;
inline constexpr Ticks tCfi = 200_ticks;

// MXIC sector protection.
inline constexpr Ticks tMxicPU = 100_ticks;  // supply settled; the autoselect entry and read apart
inline constexpr Ticks tMxicCycle = 4_ticks;  // each wait and /WE of the protect cycles
inline constexpr Ticks tMxicOE = 5_ticks;    // /OE high before the final pulse
// The protect and unprotect write pulses: the MXIC sheets' minimum widths
// tWPP1 10 us and tWPP2 12 ms (a pulse lasts one tick more than its wait).
// Shorter ones (4 and 2000 ticks were given) leave the protection cells as
// they were.
inline constexpr Ticks tWPP1 = 12_ticks;      // 10.9 us
inline constexpr Ticks tWPP2 = 14318_ticks;   // 12.0 ms

// ST/EON protect and unprotect on A9 and /OE at 12 V.
inline constexpr Ticks tVPS = 1000_ticks;    // 12 V settled before the pulses, and off after them
inline constexpr Ticks tPLPW = 200_ticks;    // one protect pulse
inline constexpr Ticks tPLPH = 100_ticks;    // between protect pulses
inline constexpr int kProtectPulses = 3;
inline constexpr Ticks tUnprotectAS = 200_ticks;  // /WE low before the unprotect address
inline constexpr Ticks tPLUPW = 15000_ticks;  // one unprotect pulse
inline constexpr Ticks tPLUPH = 1000_ticks;  // between unprotect pulses
inline constexpr int kUnprotectPulses = 10;

// ---------------------------------------------------------------------------
// The 8/16-bit parts: byte mode and word mode behind the 16-bit adapter

inline constexpr Ticks tStepWP = 2_ticks;    // /WE of a one-bit-step prefix cycle
inline constexpr Ticks tStepWPH = 4_ticks;
inline constexpr Ticks tByteRetryStep = 20_ticks;  // a byte-mode retry lengthens the recovery
inline constexpr Ticks tByteRecoveryMax = 100_ticks;
inline constexpr int kByteAttempts = 10;
inline constexpr Ticks tSrDS = 1_ticks;      // the status-register program's data before /WE
inline constexpr Ticks tSrWPH = 120_ticks;   // its /WE high before the first status read
inline constexpr Ticks tSrOE = 1_ticks;      // outputs on either side of a status read
inline constexpr int kStatusPollMicros = 100;  // what a status read shows as elapsed
// The status-register polls one byte may take: each lasts some 30 us, so the
// bound is far beyond the sheet's page-program time.
inline constexpr int kStatusPolls = 2000;
inline constexpr Ticks tByteEraseDS = 10_ticks;  // the byte-mode erase cycles
inline constexpr Ticks tByteEraseWP = 3_ticks;
inline constexpr Ticks tByteEraseWPH = 10_ticks;
inline constexpr Ticks tByteIdAS = 4_ticks;  // the byte-mode ID entry cycles
inline constexpr Ticks tByteIdWP = 5_ticks;
inline constexpr Ticks tByteIdWPH = 20_ticks;
inline constexpr Ticks tByteIdRead = 10_ticks;  // the entry to the reads, between them
inline constexpr Ticks tByteIdEnd = 4000_ticks;  // after the CFI capture

// Word mode: command words, their data set-up (the latch's settle), before
// /WE, /WE, after.
struct WordCycleTimes {
  Ticks settle, before, pulse, after;
};
inline constexpr WordCycleTimes tBypassEntryCycles{100_ticks, 3_ticks, 10_ticks, 50_ticks};
inline constexpr WordCycleTimes tBypassResetCycles{100_ticks, 5_ticks, 10_ticks, 4_ticks};
inline constexpr WordCycleTimes tEraseCycles{100_ticks, 3_ticks, 5_ticks, 5_ticks};
inline constexpr WordCycleTimes tIdEntryCycles{50_ticks, 0_ticks, 10_ticks, 50_ticks};
inline constexpr int kWordAttempts = 3;
inline constexpr Ticks tWordRetryStep = 20_ticks;
inline constexpr Ticks tWordRecoveryMax = 100_ticks;
inline constexpr Ticks tWordRecoveryExtra = 2_ticks;  // the data strobe's recovery is w + this
inline constexpr Ticks tWordDS = 1_ticks;    // the word on the bus before /WE
inline constexpr Ticks tWordLatch = 10_ticks;  // PutDataWord's settle in the bypass run
inline constexpr Ticks tWordLatchPlain = 8_ticks;  // ... in the plain run
inline constexpr Ticks tBypassCmdWP = 3_ticks;  // /WE of the bypass 0xA0
inline constexpr Ticks tBypassCmdWPH = 8_ticks;
inline constexpr Ticks tWordOEbypass = 2_ticks;  // outputs on before the read-back
inline constexpr Ticks tWordOE = 3_ticks;
inline constexpr Ticks tWordLane = 50_ticks;  // ReadWordHere's high-lane settle
inline constexpr Ticks tWordLaneGap = 2_ticks;  // ... and the gap before it (bypass run)
inline constexpr Ticks tWordLaneAfter = 50_ticks;  // ... and after it (bypass run)
inline constexpr Ticks tLatchClear = 30_ticks;  // the high-byte latch's clear pulse
inline constexpr Ticks tLatchSettle = 60_ticks;
inline constexpr Ticks tTableBus = 20_ticks;  // an ID or CFI table word: bus-mode blip, outputs on
inline constexpr Ticks tTableOE = 2_ticks;
inline constexpr Ticks tTableLane = 50_ticks;  // high-lane settle of the maker code
inline constexpr Ticks tTableLaneSlow = 80_ticks;  // ... of the device code and the CFI words
inline constexpr Ticks tWordIdData = 50_ticks;  // PutDataWord's settle of the ID commands
inline constexpr Ticks tWordIdReadArrayWP = 10_ticks;
inline constexpr Ticks tWordIdResetWP = 2_ticks;
inline constexpr Ticks tWordCfiWP = 3_ticks;
inline constexpr Ticks tWordIdRec = 200_ticks;  // after each ID command, and a bus-mode pause
inline constexpr Ticks tWordIdRead = 10_ticks;  // the entry to the first read
inline constexpr Ticks tWordIdCode = 300_ticks;  // after each code read
inline constexpr Ticks tWordCfiRead = 200_ticks;  // after each CFI word
inline constexpr Ticks tWordCfiBus = 100_ticks;  // the bus-mode pause between CFI words, and at the end

}  // namespace tilvar::jedec_timing
