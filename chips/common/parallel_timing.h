// The parallel board's own times, shared by every parallel family: how long
// a bus-mode blip, an output enable or a supply takes to settle before the
// read-back register or the chip can follow, in the board's tick of 0.838 us.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::parallel {

inline constexpr Ticks tNone = 0_ticks;         // no settling wait asked of a bus primitive

// A read at the shifted address.
inline constexpr Ticks tBusBlip = 1_ticks;      // bus mode held before the outputs go on (generic read)
inline constexpr Ticks tOE = 2_ticks;           // outputs on before the byte is taken (generic read)
inline constexpr Ticks tCE = 8_ticks;           // /CE low before an EPROM's byte is taken
inline constexpr Ticks tDF = 5_ticks;           // /CE high: the outputs float before the next address
inline constexpr Ticks tOEstatus = 10_ticks;    // outputs on before a status byte is taken
inline constexpr Ticks tBlankBlip = 2_ticks;    // bus mode held before a blank check's read
inline constexpr Ticks tOEblank = 2_ticks;      // outputs on before a blank check's byte is taken
inline constexpr Ticks tCfiBlip = 20_ticks;     // bus mode held before a CFI entry is read
inline constexpr Ticks tOEcfi = 5_ticks;        // outputs on before a CFI entry is taken

// A run's opening, the supply and the strobe settled.
inline constexpr Ticks tReadSettle = 100_ticks;        // before a generic read's power-up
inline constexpr Ticks tPowerUpVerify = 500_ticks;     // supply on before a generic verify's first read
inline constexpr Ticks tPowerUpEpromVerify = 1000_ticks;  // supply on before an EPROM verify's first read

// A verify reads a differing byte again before it counts.
inline constexpr int kVerifyReads = 5;

// The end of a bit-banged serial run: 10 ms with the lines low before the
// supply goes off.
inline constexpr Ticks tSerialOff = 11932_ticks;

// The page write's /WE pulse (AT28C, sector-write flash): tWP 100 ns minimum,
// well inside the byte-load window.
inline constexpr Ticks tWPpage = 2_ticks;

// The 16-bit adapter's word reads and its read-array command.
inline constexpr Ticks tOEhigh = 30_ticks;          // high lane taken, C0 set again: before the next word
inline constexpr Ticks tWordBlip = 1_ticks;         // bus mode held before a word is read
inline constexpr Ticks tOEword = 30_ticks;          // high lane's outputs on before a read's word is taken
inline constexpr Ticks tOEwordVerify = 50_ticks;    // the same in a verify
inline constexpr Ticks tOEwordBlank = 40_ticks;     // the same in a blank check
inline constexpr Ticks tResetData = 50_ticks;       // the read-array word on the bus before /WE
inline constexpr Ticks tWPreset = 10_ticks;         // the read-array command's /WE pulse
inline constexpr Ticks tResetRecover = 200_ticks;   // read-array mode in place before the first read
inline constexpr int kWordVerifyReads = 12;         // reads of a differing word before it counts

// An Intel status read during a program write: settling either side.
inline constexpr Ticks tStatusProgram = 2_ticks;

}  // namespace tilvar::parallel
