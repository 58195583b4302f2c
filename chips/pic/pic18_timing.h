// The PIC18FXX2/XX8 serial programming times (Microchip's
// programming guide's timing requirements, P-numbered, and the data sheet's data
// EEPROM write time) at the board's tick of 0.838 us. The parts share the
// other PICs' ICSP wiring (pic_timing.h's wire) and power-up.
#pragma once
#include "chips/pic/pic_timing.h"

namespace tilvar::pic18_timing {

using namespace wire;

inline constexpr Ticks tDLY1 = 1_ticks;      // P5: a 4-bit command before its operand (20 ns)
inline constexpr Ticks tDLY1A = 1_ticks;     // P5A: an operand before the next command (20 ns)
inline constexpr Ticks tDLY2 = 1_ticks;      // P6: a read command before its data (20 ns)
inline constexpr Ticks tDLY5 = 1200_ticks;   // P9: PGC held high while a write buffer programs (1 ms)
inline constexpr Ticks tDLY6 = 6_ticks;      // P10: PGC low after it, the high voltage discharging (5 us)
inline constexpr Ticks tDLY7 = 6000_ticks;   // P11: a bulk erase runs (5 ms), PGD held low
inline constexpr Ticks tPOLL = 600_ticks;    // between reads of a data EEPROM write's WR bit (0.5 ms)
inline constexpr int kPolls = 40;            // 20 ms, five times the sheet's 4 ms TDEW: the write never ended
inline constexpr Ticks tVALID = 1_ticks;    // P14: PGD valid after PGC rises (10 ns), read while PGC is high
inline constexpr int kRowTries = 3;          // programmings of a write buffer before its row counts as failed

// The fourth clock of the command after a table write that starts
// programming: high for P9, then low for P10.
inline constexpr Phase kProgramBit[] = {Pause(pic_timing::tDLY2), {Op::PutClockHigh}, Pause(tDLY5), {Op::ClockLow},
                                        Pause(tDLY6)};

// A bit the chip drives: valid from the clock's rise until its fall, after
// which the chip lets PGD go at the last one. The other PICs' line map and
// bit sent.
inline constexpr Phase kReceive[] = {{Op::ReleaseClockHigh}, Pause(tVALID), {Op::Sample}, {Op::ClockLow},
                                     Pause(pic_timing::tDLY2)};
inline constexpr Wire kWire{pic_timing::kWire.lines, pic_timing::kSend, kReceive};

}  // namespace tilvar::pic18_timing
