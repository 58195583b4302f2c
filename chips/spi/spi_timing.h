// The SPI EEPROMs' bus times (25xxx, M950xx, AT25HP data sheets, mode 0) at
// the board's tick of 0.838 us, and how the board wires the bus.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::spi_timing {

using namespace wire;

inline constexpr Ticks tSU = 3_ticks;     // SI set up before SCK rises
inline constexpr Ticks tHI = 3_ticks;     // SCK high
inline constexpr Ticks tLO = 2_ticks;     // SCK low after a bit sent
inline constexpr Ticks tLOin = 3_ticks;   // SCK low before a bit received
inline constexpr Ticks tV = 3_ticks;      // SO valid after SCK rises
inline constexpr Ticks tHIin = 3_ticks;   // SCK held high after SO is read
inline constexpr Ticks tCSD = 80_ticks;   // /CS high between WREN and WRSR
inline constexpr Ticks tCSDwren = 50_ticks;  // /CS high between WREN and WRITE
inline constexpr Ticks tPU = 10000_ticks;    // supply settled before the first select
inline constexpr Ticks tPUread = 100_ticks;  // before a read's power-up
inline constexpr Ticks tWRSR = 10_ticks;     // after WRSR's byte, before /CS rises
inline constexpr Ticks tRestore = 10_ticks;  // after the last page, before the status goes back

// /CS set-up before the first clock and hold after the last, per frame.
struct Frame {
  Ticks tCSS;
  Ticks tCSH;
};
inline constexpr Frame kReadByte{2_ticks, 2_ticks};
inline constexpr Frame kReadStatus{10_ticks, 10_ticks};
inline constexpr Frame kWren{10_ticks, 10_ticks};
inline constexpr Frame kWrdi{2_ticks, 2_ticks};
inline constexpr Frame kWriteByte{20_ticks, 20_ticks};  // A8 in the instruction, a byte a frame
inline constexpr Frame kWritePage{8_ticks, 8_ticks};
inline constexpr Frame kProtectOff{15_ticks, 15_ticks};  // WREN and WRSR before programming
inline constexpr Frame kProtectBack{10_ticks, 20_ticks};  // WRSR lead; WREN hold

inline constexpr Phase kSend[] = {{Op::Put}, Pause(tSU), {Op::ClockHigh}, Pause(tHI), {Op::ClockLow}, Pause(tLO)};
inline constexpr Phase kReceive[] = {Pause(tLOin), {Op::ClockHigh}, Pause(tV), {Op::Sample}, Pause(tHIin), {Op::ClockLow}};

// SI on data bit 0 through an inverter, SCK on data bit 1, /CS on control
// bit 3 (set selects), SO on status bit 7.
inline constexpr Wire kWire{{hw::kD0, true, hw::kD1, hw::kC3, true, true, false}, kSend, kReceive};

}  // namespace tilvar::spi_timing
