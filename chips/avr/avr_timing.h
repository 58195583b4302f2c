// The AT90S parts' high-voltage parallel programming times (AT90S1200/2313/
// 2333/4433/4414/8515/4434/8535 data sheets) at the board's tick of
// 0.838 us. tWP and tWC, which the track bars move, are in each chip's record.
#pragma once
#include "core/chip_record.h"

namespace tilvar::avr_timing {

// Entering programming mode.
inline constexpr Ticks tRSTL = 1000_ticks;    // RESET low with the supply on, the control word cleared
inline constexpr Ticks tPPM = 30000_ticks;    // 12 V on RESET before the first load

// A load cycle: the control word shifted, the byte on the bus, an XTAL1 pulse.
inline constexpr Ticks tSER = 15_ticks;    // serial mode before the control word
inline constexpr Ticks tBVXH = 15_ticks;   // XA1/XA0/BS valid before the bus is driven
inline constexpr Ticks tBUS = 15_ticks;    // bus mode before the byte
inline constexpr Ticks tDVXH = 150_ticks;  // the byte valid before XTAL1 rises
inline constexpr Ticks tXHXL = 30_ticks;   // XTAL1 high
inline constexpr Ticks tXLDX = 80_ticks;   // the byte held after XTAL1 falls

// A write pulse on /WR (its width tWLWH is tWP, or the erase's or the fuses').
inline constexpr Ticks tBVWL = 5_ticks;    // BS valid before the bus is driven
inline constexpr Ticks tBUSw = 5_ticks;    // bus mode before /WR falls
inline constexpr Ticks tWHRL = 15_ticks;   // after /WR rises
inline constexpr Ticks tWLWH_PFB = 1800_ticks;  // fuse write: /WR low 1.0 to 1.8 ms (1.5 ms)
inline constexpr Ticks tFLASHwc = 1000_ticks;   // added to tWC after each flash byte
inline constexpr Ticks tLOCKwc = 2000_ticks;    // added to tWC after the lock bits

// Chip erase.
inline constexpr Ticks tSERe = 20_ticks;         // serial mode before the write word
inline constexpr Ticks tBVWLe = 20_ticks;        // the write word valid before the bus is driven
inline constexpr Ticks tBUSe = 50_ticks;         // bus mode before /WR falls
inline constexpr Ticks tWLWH_CE = 12000_ticks;   // /WR low 5 to 15 ms (10 ms)
inline constexpr Ticks tWLRH_CE = 30000_ticks;   // after /WR rises, the erase running
inline constexpr Ticks tERASEin = 30000_ticks;   // in programming mode before the erase
inline constexpr Ticks tERASEout = 90000_ticks;  // after it, before the power-down

// Reading a byte: the read word shifted, /OE low.
inline constexpr Ticks tBVOL = 5_ticks;   // the read word valid before /OE falls
inline constexpr Ticks tOLDV = 5_ticks;   // /OE low to data valid
inline constexpr Ticks tDVOH = 5_ticks;   // the byte read before /OE rises
inline constexpr Ticks tOHDZ = 10_ticks;  // /OE high to data released

inline constexpr Ticks tIDend = 1000_ticks;    // after the signature and lock reads
inline constexpr Ticks tBITSend = 30000_ticks;  // after a lock or fuse write, before the power-down

inline constexpr int kReadTries = 11;  // reads of a unit before it counts as different (verify, blank check)

}  // namespace tilvar::avr_timing
