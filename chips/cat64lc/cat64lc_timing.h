// The CAT64LC10/20/40 bus times (their data sheet) at the board's tick of
// 0.838 us, and how the board wires the bus.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::cat64lc_timing {

using namespace wire;

inline constexpr Ticks tDIS = 3_ticks;    // DI set up before SK rises
inline constexpr Ticks tSKH = 3_ticks;    // SK high
inline constexpr Ticks tSKL = 2_ticks;    // SK low after a bit sent
inline constexpr Ticks tSKLin = 3_ticks;  // SK low before a bit received
inline constexpr Ticks tPD = 3_ticks;     // DO valid after SK rises
inline constexpr Ticks tSKHin = 3_ticks;  // SK held high after DO is read
inline constexpr Ticks tPU = 10000_ticks;  // supply settled before the first select
inline constexpr Ticks tEWEN = 100_ticks;  // after WEN, before CS falls
inline constexpr Ticks tCS = 80_ticks;     // CS low after WEN
inline constexpr Ticks tReadEnd = 10_ticks;  // after a read's last word

// CS set-up before the first clock, hold after the last, and low after.
struct Frame {
  Ticks tCSS;
  Ticks tCSH;
  Ticks tCS;
};
inline constexpr Frame kRead{5_ticks, 2_ticks, 5_ticks};
inline constexpr Frame kVerify{10_ticks, 2_ticks, 10_ticks};
inline constexpr Frame kWrite{20_ticks, 20_ticks, 0_ticks};  // tCSH after the write cycle
inline constexpr Ticks tCSSwen = 15_ticks;
inline constexpr Ticks tCSSwds = 2_ticks;

inline constexpr Phase kSend[] = {{Op::Put}, Pause(tDIS), {Op::ClockHigh}, Pause(tSKH), {Op::ClockLow}, Pause(tSKL)};
inline constexpr Phase kReceive[] = {Pause(tSKLin), {Op::ClockHigh}, Pause(tPD), {Op::Sample}, Pause(tSKHin), {Op::ClockLow}};

// DI on data bit 0 through an inverter, SK on data bit 1, CS on control bit 3
// (set selects), DO on status bit 7.
inline constexpr Wire kWire{{hw::kD0, true, hw::kD1, hw::kC3, true, true, false}, kSend, kReceive};

}  // namespace tilvar::cat64lc_timing
