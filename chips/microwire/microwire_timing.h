// The Microwire EEPROMs' bus times (93Cxx, AT59Cxx, CAT35Cxx data sheets) at
// the board's tick of 0.838 us, and how the board wires the bus.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::microwire_timing {

using namespace wire;

inline constexpr Ticks tDIS = 2_ticks;      // DI set up before SK rises
inline constexpr Ticks tDIH = 2_ticks;      // DI held after SK rises
inline constexpr Ticks tSKHrest = 2_ticks;  // SK kept high after DI returns to 0
inline constexpr Ticks tSKL = 2_ticks;      // SK low before a bit received
inline constexpr Ticks tPD = 2_ticks;       // DO valid after SK rises
inline constexpr Ticks tSKH = 2_ticks;      // SK held high after DO is read
inline constexpr Ticks tCSS = 1_ticks;      // CS set up before a READ's first clock
inline constexpr Ticks tPD0 = 10_ticks;     // the dummy 0 on DO after the address
inline constexpr Ticks tCSpulse = 5_ticks;  // CS low that starts a self-timed cycle
inline constexpr Ticks tPUread = 20000_ticks;  // supply settled before a read
inline constexpr Ticks tPU = 30000_ticks;      // before a verify, program or erase
inline constexpr Ticks tEWEN = 3000_ticks;     // after the erase of word 0 and after EWEN
inline constexpr Ticks tWP = 12000_ticks;      // a word's write cycle, waited out
inline constexpr Ticks tERAL = 30000_ticks;    // the whole chip erased
inline constexpr Ticks tSVpoll = 1000_ticks;   // between status polls
inline constexpr int kReadyPolls = 50;         // status polls before the chip counts as not ready

inline constexpr Phase kSend[] = {{Op::Put},     Pause(tDIS), {Op::ClockHigh}, Pause(tDIH),
                                  {Op::PutZero}, Pause(tSKHrest), {Op::ClockLow}};
inline constexpr Phase kReceive[] = {Pause(tSKL), {Op::ClockHigh}, Pause(tPD), {Op::Sample}, Pause(tSKH), {Op::ClockLow}};

// DI on data bit 0 through an inverter, SK on data bit 1, CS on control bit 3
// (cleared selects: CS high on the pin), DO on status bit 7.
inline constexpr Wire kWire{{hw::kD0, true, hw::kD1, hw::kC3, false, true, false}, kSend, kReceive};

}  // namespace tilvar::microwire_timing
