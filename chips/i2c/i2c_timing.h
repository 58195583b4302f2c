// The I2C EEPROMs' bus times (24Cxx, 85Cx2, X24C01 data sheets, Standard
// mode; the SDE2526's slow acknowledge) at the board's tick of 0.838 us, and
// how the board wires the bus.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::i2c_timing {

using namespace wire;

inline constexpr Ticks tSU_DAT = 3_ticks;   // SDA set up before SCL rises
inline constexpr Ticks tHIGH = 5_ticks;     // SCL high for a bit sent
inline constexpr Ticks tLOW = 5_ticks;      // SCL low after a bit sent
inline constexpr Ticks tRelease = 5_ticks;  // SDA let go after a byte, before the acknowledge
inline constexpr Ticks tAA = 3_ticks;       // each phase of a bit received (SCL low, high, held)
inline constexpr Ticks tAAslow = 10_ticks;  // the same for the SDE2526, whose SDA follows some 20 us late
inline constexpr Ticks tACK = 4_ticks;      // each phase of the acknowledge sent (SCL high 4.2 us: tHIGH)
inline constexpr Ticks tHD_STA = 8_ticks;   // SDA low before SCL falls in a start
inline constexpr Ticks tLOWstart = 8_ticks;  // SCL low after a start
inline constexpr Ticks tSU_STO = 8_ticks;   // SCL high before SDA rises in a stop
inline constexpr Ticks tBUF = 8_ticks;      // bus free after a stop
inline constexpr Ticks tLOWstop = 3_ticks;  // SCL low with SDA low before the stop that starts a write
inline constexpr Ticks tPUread = 15000_ticks;  // supply settled before a read or verify
inline constexpr Ticks tPU = 20000_ticks;      // before programming
inline constexpr Ticks tPoll = 1194_ticks;     // 1 ms between acknowledge polls, and before the first (one byte)
inline constexpr Ticks tWRpage = 3000_ticks;   // 2.5 ms after a page, before the first poll
inline constexpr Ticks tWR = 11932_ticks;      // 10 ms: the X24C01's write cycle, waited out (no polling)
inline constexpr int kPollLimit = 10;          // unanswered polls after the first before the write counts as failed

inline constexpr Phase kSend[] = {{Op::Put}, Pause(tSU_DAT), {Op::ClockHigh}, Pause(tHIGH), {Op::ClockLow}, Pause(tLOW)};

// A bit received (a data bit or the chip's acknowledge): SDA let go with SCL
// low, SCL high, SDA read while SCL is high, SCL low.
inline constexpr Phase kReceive[] = {{Op::ReleaseClockLow}, Pause(tAA),   {Op::ClockHigh},
                                     Pause(tAA),            {Op::Sample}, Pause(tAA),
                                     {Op::ClockLow},        Pause(tAA)};
inline constexpr Phase kReceiveSlow[] = {{Op::ReleaseClockLow}, Pause(tAAslow), {Op::ClockHigh},
                                         Pause(tAAslow),        {Op::Sample},   Pause(tAAslow),
                                         {Op::ClockLow},        Pause(tAAslow)};

// The acknowledge the host sends: its level, SCL high, SCL low.
inline constexpr Phase kAck[] = {{Op::Put}, Pause(tACK), {Op::ClockHigh}, Pause(tACK), {Op::ClockLow}, Pause(tACK)};
inline constexpr Phase kAckSlow[] = {{Op::Put},      Pause(tAAslow), {Op::ClockHigh},
                                     Pause(tAAslow), {Op::ClockLow}, Pause(tAAslow)};

// SDA on data bit 0 (set releases it high), SCL on data bit 1, SDA read
// back on status bit 7 (set: the line is low). The bus has no chip select.
inline constexpr Lines kLines{hw::kD0, false, hw::kD1, hw::kC3, true, true, false};
inline constexpr Wire kWire{kLines, kSend, kReceive};
inline constexpr Wire kSlowWire{kLines, kSend, kReceiveSlow};

}  // namespace tilvar::i2c_timing
