// The MCS-51 parts' parallel programming times (AT89C51/52/55, AT89S53,
// AT89C1051/2051/4051, i87C5x and P87C5x data sheets) at the board's tick of
// 0.838 us. The pulse widths and write cycles that differ per chip are in
// its record (tWP, tWC, tWPb, tWPe).
#pragma once
#include "core/chip_record.h"

namespace tilvar::mcs51_timing {

inline constexpr Ticks tNoWait = 0_ticks;  // the next step follows the mode change at once

// 20-pin power-up: RST pulsed high with XTAL1 low sets the address counter to 0.
inline constexpr Ticks tRSTS = 20_ticks;     // the reset word settled before RST rises, and after it falls
inline constexpr Ticks tRST = 60000_ticks;   // RST high (the sheets: over 10 ms after the supply)

// 20-pin address counter: a pulse on XTAL1 steps it.
inline constexpr Ticks tBHIH = 10_ticks;  // the counter word settled before XTAL1 rises, and after it falls
inline constexpr Ticks tIHIL = 10_ticks;  // XTAL1 high

// Reading a code byte.
inline constexpr Ticks tREAD = 10_ticks;    // read levels (PROG high, VPP off) settled before the address
inline constexpr Ticks tELQV = 20_ticks;    // 20-pin: read mode to data valid
inline constexpr Ticks tEHSH = 40_ticks;    // AT89S: EA/VPP high after the read address
inline constexpr Ticks tAVQV = 5_ticks;     // 40-pin: address to data valid

// A code byte written: the mode and address set up, the bus driven, the
// data set up before the first PROG pulse.
struct ByteCycle {
  Ticks tAVGL;
  Ticks tBUS;
  Ticks tDVGL;
};
inline constexpr ByteCycle kByte40{5_ticks, 5_ticks, 5_ticks};
inline constexpr ByteCycle kByte20{10_ticks, 10_ticks, 15_ticks};
inline constexpr Ticks tSHGLcode = 15_ticks;  // Vpp raised after the mode, address and data, before PROG (10 us)
inline constexpr Ticks tGHGL = 30_ticks;  // PROG high after each pulse, the last one before VPP falls

// A lock-bit or SPI-option write.
inline constexpr Ticks tSHGL = 5000_ticks;  // VPP settled before the mode word (the board's switch)
inline constexpr Ticks tAVGLb = 15_ticks;   // the mode word, then the data, set up before PROG
inline constexpr Ticks tGHSL = 20_ticks;    // PROG high before VPP falls

// Chip erase.
inline constexpr Ticks tEMS = 20_ticks;          // the erase word set up before VPP rises
inline constexpr Ticks tSHGLe = 200_ticks;       // VPP settled before the erase pulse
inline constexpr Ticks tERASE = 31000_ticks;     // VPP held after the pulse
inline constexpr Ticks tERASEcyc = 150000_ticks; // the triple-erase parts' own erase cycle after it
inline constexpr Ticks tVPPoff = 20000_ticks;    // VPP off before the power-down
inline constexpr Ticks tOFF = 25000_ticks;       // supply off between erase cycles

// Signature, lock bits and the AT89S extra byte.
inline constexpr Ticks tIDS = 500_ticks;       // PROG high before the first signature address
inline constexpr Ticks tSIG = 10_ticks;        // signature address to data valid
inline constexpr Ticks tSIG20 = 20_ticks;      // 20-pin: the first signature byte valid after reset
inline constexpr Ticks tSIGvpp = 200_ticks;    // VPP high before the first signature address again
inline constexpr Ticks tIDend = 20_ticks;      // after the last signature byte, before VPP off
inline constexpr Ticks tOPT = 100_ticks;       // before and after an option word's read, VPP off after the ID
inline constexpr Ticks tLBQV = 10_ticks;       // lock-read word to data valid

// Run ends.
inline constexpr Ticks tLOCKend = 30000_ticks;  // after the lock cycles, before the power-down
inline constexpr Ticks tOFFlock = 30000_ticks;  // supply off between a program run and its lock run

// The program run: attempts of one byte, each with a longer write cycle.
inline constexpr int kProgramTries = 11;
inline constexpr Ticks tWCstep = 100_ticks;  // added to tWC after each byte read back different
inline constexpr int kVerifyTries = 10;      // reads of a byte before it counts as different

}  // namespace tilvar::mcs51_timing
