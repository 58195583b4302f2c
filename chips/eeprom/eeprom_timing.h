// The parallel EEPROMs' (28C, AT28C page write), the SRAMs' and the
// timekeeping NVRAMs' times at the board's tick of 0.838 us, and the counts
// their write algorithms give.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::eeprom_timing {

// Byte write (28C): the address and the byte stand tAS/tDS before /WE.
inline constexpr Ticks tAS = 2_ticks;            // address shifted, settled before the byte
inline constexpr Ticks tDS = 2_ticks;            // the byte on the bus before /WE
inline constexpr Ticks tDH = 2_ticks;            // after the write cycle, before the bus is released
inline constexpr Ticks tPoll = 500_ticks;        // between two DATA polling reads
inline constexpr Ticks tPollLimit = 15000_ticks;  // the longest write cycle (10 ms) with room to spare
inline constexpr Ticks tWCstep = 1000_ticks;     // a failed write's longer recovery wait
inline constexpr int kByteWrites = 26;           // writes of a byte before it fails
inline constexpr int kPageWrites = 15;           // writes of a page before it fails

// SRAM test: a write cycle and its read-back.
inline constexpr Ticks tWPsram = 2_ticks;        // /WE low
inline constexpr Ticks tWR = 7_ticks;            // write recovery before the read-back
inline constexpr int kSramWrites = 5;            // writes of a byte before it fails
inline constexpr int kSramReads = 10;            // reads of a differing byte before it counts

// NVRAM (DS12xx) byte write.
inline constexpr Ticks tASnv = 1_ticks;          // address shifted before the byte
inline constexpr Ticks tDSnv = 1_ticks;          // the byte on the bus before /WE
inline constexpr Ticks tWCnvStep = 5_ticks;      // a failed write's longer recovery wait
inline constexpr Ticks tWCnvLimit = 100_ticks;   // the longest recovery wait
inline constexpr int kNvramWrites = 10;          // writes of a byte before it fails

}  // namespace tilvar::eeprom_timing
