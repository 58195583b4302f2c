// The 12 V and Intel flash bus times (28F010/28F020, Am28FxxxA, MX28F1000,
// SST28SF040A, LE28F4001 and the Intel boot-block data sheets) at the board's
// tick of 0.838 us, and the counts their sequences give.
#pragma once
#include <cstdint>

#include "core/chip_record.h"

namespace tilvar::flash28_timing {

inline constexpr Ticks kNoWait = 0_ticks;  // the next access follows at once

// ---------------------------------------------------------------------------
// 28F quick-pulse and embedded parts, MX28F

inline constexpr Ticks tVPS = 1000_ticks;    // Vpp settled before the first program or erase command
inline constexpr Ticks tVPSid = 200_ticks;   // Vpp settled before the ID command
inline constexpr Ticks tVPSerase = 2000_ticks;  // Vpp settled before the embedded chip erase
inline constexpr Ticks tVPH = 1000_ticks;    // Vpp off before the power-down
inline constexpr Ticks tVPHembedded = 500_ticks;  // Vpp off after an embedded or MX28F program
inline constexpr Ticks tAS = 5_ticks;        // bus mode (address held) before the command byte
inline constexpr Ticks tDS = 10_ticks;       // data set up before /WE
inline constexpr Ticks tDSerase = 5_ticks;   // the first erase command's data set-up
inline constexpr Ticks tWPcmd = 8_ticks;     // /WE of an erase or erase-verify command
inline constexpr Ticks tWPH = 5_ticks;       // /WE high between the two erase commands
inline constexpr Ticks tWPHprog = 10_ticks;  // /WE high between the set-up command and the data
inline constexpr Ticks tDSverify = 15_ticks;  // the program-verify command's data set-up
inline constexpr Ticks tOE = 10_ticks;       // outputs on before the read-back
inline constexpr Ticks tWHWH2 = 15000_ticks;  // one erase pulse (about 12.6 ms)
inline constexpr Ticks tWHGL = 15_ticks;     // erase-verify command to the read
inline constexpr Ticks tOEerase = 15_ticks;  // outputs on before the erase-verify read
inline constexpr Ticks tWPembedded = 10_ticks;  // the embedded program's /WE (the chip times itself)
inline constexpr Ticks tWHWH1embedded = 50_ticks;  // the embedded program's first wait
inline constexpr Ticks tRetryStep = 20_ticks;  // a program retry waits this much longer
inline constexpr int kProgramAttempts = 26;  // the 26th failed attempt is a mismatch
inline constexpr int kMaxErasePulses = 1000;  // erase pulses before the erase fails
inline constexpr uint32_t kQuickEraseStep = 20;  // QuickErase verifies every 20th address

// The embedded erase's DQ7 poll: a poll every tPoll (the time shows as
// 0.01 s a poll), the outputs on for tPollOE either side of the read.
inline constexpr Ticks tPoll = 10000_ticks;
inline constexpr Ticks tPollOE = 10_ticks;
inline constexpr Ticks tEraseStart = 200_ticks;  // the erase command to the first poll
inline constexpr int kEmbeddedErasePolls = 2000;

// The ID read: 0x90 on the bus, its /WE, the recovery before each code is
// shifted in.
inline constexpr Ticks tIdData = 5_ticks;    // WriteDataByte's bus settle
inline constexpr Ticks tIdDS = 50_ticks;     // 0x90 set up before /WE
inline constexpr Ticks tIdWP = 10_ticks;
inline constexpr Ticks tIdRecMaker = 15_ticks;
inline constexpr Ticks tIdRecDevice = 20_ticks;
inline constexpr Ticks tIdShift = 5_ticks;   // ShiftOut's settle before the device code
inline constexpr Ticks tIdOE = 5_ticks;      // the address shifted to the read

// MX28F program and erase.
inline constexpr Ticks tMxAS = 8_ticks;      // bus mode before the set-up command
inline constexpr Ticks tMxDS = 8_ticks;
inline constexpr Ticks tMxWP = 8_ticks;      // /WE of the set-up command and the data
inline constexpr Ticks tMxWPH = 10_ticks;    // set-up command to the data
inline constexpr Ticks tMxProgram = 35_ticks;  // the chip's program time before the read
inline constexpr Ticks tMxOE = 5_ticks;
inline constexpr Ticks tMxReadDS = 10_ticks;  // the read command (0x00) after the loop
inline constexpr Ticks tMxReadWP = 10_ticks;
inline constexpr Ticks tMxReadRec = 20_ticks;
inline constexpr Ticks tMxEraseAS = 15_ticks;
inline constexpr Ticks tMxEraseDS = 30_ticks;
inline constexpr Ticks tMxEraseWP = 15_ticks;
inline constexpr Ticks tMxEraseWPH = 30_ticks;
inline constexpr Ticks tMxEraseStart = 1000_ticks;  // the erase command to the first poll
inline constexpr Ticks tMxPollOE = 20_ticks;
inline constexpr int kMxErasePolls = 1000;

// ---------------------------------------------------------------------------
// SST28SF040A and LE28F4001

inline constexpr Ticks tPU = 5000_ticks;     // supply settled before the program run
inline constexpr Ticks tPUerase = 2000_ticks;  // before an erase run
inline constexpr Ticks tUnprotected = 2000_ticks;  // the unprotect reads to the first program
inline constexpr Ticks tUnprotectShift = 2_ticks;  // ShiftOut's settle of an unprotect read
inline constexpr Ticks tUnprotectOE = 10_ticks;  // the read cycle's outputs on
inline constexpr Ticks tUnprotectRC = 20_ticks;  // one read cycle of the erase runs (the program's: tWC)
inline constexpr Ticks tSstAS = 4_ticks;     // address shifted (or bus mode) before the byte
inline constexpr Ticks tSstDSwe = 4_ticks;   // the byte on the bus before /WE
inline constexpr Ticks tSstDS = 2_ticks;     // WriteDataByte's bus settle in the program run
inline constexpr Ticks tSstDSsector = 1_ticks;  // ... before the sector erase's 0xD0
inline constexpr Ticks tSstRetry = 10_ticks;  // before a retry, and how much each retry adds to tWP and tWC
inline constexpr int kSstAttempts = 11;
inline constexpr Ticks tSstOE = 2_ticks;     // the program's last wait before the read-back
inline constexpr Ticks tSstErase = 20000_ticks;  // one of the chip erase's timed waits
inline constexpr int kSstEraseWaits = 25;
inline constexpr Ticks tSstSectorStart = 100_ticks;  // the unprotect reads to the first sector command
inline constexpr Ticks tSstShiftSector = 1_ticks;  // ShiftOut's settle of the sector address
// The sheet's longest sector erase (TSE, 4 ms) and a margin: a shorter wait
// lets the next sector's command reach a chip still erasing, which ignores it.
inline constexpr Ticks tSE = 4800_ticks;
inline constexpr uint32_t kSstSector = 256;  // bytes a sector erase clears
inline constexpr Ticks tSstIdRec = 100_ticks;  // the ID command to the read, and after it

// ---------------------------------------------------------------------------
// Intel write-state-machine parts

inline constexpr Ticks tVPSintel = 500_ticks;  // Vpp settled before the program run
inline constexpr Ticks tVPSintelErase = 1000_ticks;
inline constexpr Ticks tVPSintelId = 300_ticks;
inline constexpr Ticks tVPHintel = 1000_ticks;  // Vpp off before the power-down (program, mapped erase)
inline constexpr Ticks tVPHintelErase = 200_ticks;  // ... after a block erase
inline constexpr Ticks tVPHintelId = 500_ticks;
inline constexpr Ticks tIntelDS = 2_ticks;   // the program command's and the data's set-up
inline constexpr Ticks tIntelCmdWP = 2_ticks;  // the program command's /WE
inline constexpr Ticks tIntelCmdWPH = 2_ticks;  // ... and /WE high before the data
inline constexpr Ticks tIntelWPclear = 2_ticks;  // the clear-status command's /WE and recovery
inline constexpr int kIntelAttempts = 10;
inline constexpr Ticks tIntelEraseWP = 3_ticks;  // /WE of the erase set-up and confirm
inline constexpr Ticks tIntelEraseStart = 500_ticks;  // the confirm to the first status read
inline constexpr Ticks tIntelStatusOE = 4_ticks;  // outputs on either side of a status read
// A block still busy after this is given up: the sheets' worst case is a few
// seconds.
inline constexpr double kEraseLimitSeconds = 30.0;
inline constexpr uint32_t kMapBlock = 0x2000;  // MemMapErase erases every 8 KiB
// The ID read: 0x90, the maker code, read array (0xFF) and a pause, 0x90,
// the device code.
inline constexpr Ticks tIntelIdData = 5_ticks;  // WriteDataByte's and ShiftOut's bus settle
inline constexpr Ticks tIntelIdDS = 10_ticks;
inline constexpr Ticks tIntelIdWP = 5_ticks;
inline constexpr Ticks tIntelIdRec = 10_ticks;
inline constexpr Ticks tIntelIdOE = 5_ticks;
inline constexpr Ticks tIntelIdPause = 10000_ticks;  // read array to the second 0x90
inline constexpr Ticks tIntelIdWPdevice = 10_ticks;
inline constexpr Ticks tIntelIdRecDevice = 20_ticks;
inline constexpr Ticks tIntelIdOEdevice = 30_ticks;

}  // namespace tilvar::flash28_timing
