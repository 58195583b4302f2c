// The MCS-48/41 parts' programming and verify times (8748H/8749H, 8741AH/
// 8742AH data sheets) at the board's tick of 0.838 us, and how the adapter
// takes the high address bits and the mode bit: shifted on data bit 1,
// clocked by data bit 0.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::mcs48_timing {

using namespace wire;

// A run's entry into program or verify mode: the supply settled with PROG
// high, the address register cleared and the outputs enabled, then EA.
struct Entry {
  Ticks tVDDW;  // supply settled, PROG high, before the address register is cleared
  Ticks tTW;    // TEST 0 (outputs) settled before EA rises
  Ticks tEA;    // EA settled before the first address
};
inline constexpr Entry kEnterRead{2000_ticks, 2000_ticks, 1000_ticks};
inline constexpr Entry kEnterVerify{1000_ticks, 2000_ticks, 5000_ticks};
inline constexpr Entry kEnterProgram{2000_ticks, 2500_ticks, 5000_ticks};
inline constexpr Ticks tEAoff = 2000_ticks;     // EA back to normal before the power-down

// The address cycle: the bus let go, the high bits and mode shifted, the low
// byte on the bus while RESET latches it.
inline constexpr Ticks tBUSoff = 10_ticks;   // the bus at 0 before serial mode
inline constexpr Ticks tWW = 3000_ticks;     // before the shift, and the low byte held for the latch
inline constexpr Ticks tSU = 10_ticks;       // a bit set up before its clock rises
inline constexpr Ticks tHI = 10_ticks;       // clock high
inline constexpr Ticks tLO = 1_ticks;        // clock low after a bit

// Reading a byte back: the bus at 0, then the outputs enabled.
struct Readback {
  Ticks tBUS;  // the bus at 0 before the outputs are enabled
  Ticks tDO;   // outputs enabled to data valid
};
inline constexpr Readback kReadRead{20_ticks, 5_ticks};
inline constexpr Readback kReadVerify{50_ticks, 10_ticks};
inline constexpr Readback kReadBlank{10_ticks, 5_ticks};
inline constexpr Readback kReadProgram{5_ticks, 5_ticks};

// A byte programmed.
inline constexpr Ticks tBUSon = 10_ticks;    // bus mode before the data
inline constexpr Ticks tDW = 30_ticks;       // data set up before PROG falls
inline constexpr Ticks tPW = 65000_ticks;    // PROG low: 50 to 60 ms as the 8748H/8749H sheets ask (54.5 ms)
inline constexpr Ticks tWD = 500_ticks;      // PROG high (data hold) before the read-back address
inline constexpr Ticks tPH = 100_ticks;      // the read-back address settled

// Between the two 1 KiB banks: EA dropped and raised again.
inline constexpr Ticks tBANKoff = 30000_ticks;
inline constexpr Ticks tBANKon = 5000_ticks;

inline constexpr int kProgramTries = 10;  // pulses of a byte before it counts as failed
inline constexpr int kVerifyTries = 5;    // reads of a byte before it counts as different
inline constexpr uint32_t kBankSize = 1024;  // the upper bank starts here

inline constexpr Phase kSend[] = {{Op::Put}, Pause(tSU), {Op::ClockHigh}, Pause(tHI), {Op::ClockLow}, Pause(tLO)};
// Data bit 1 carries the bit, data bit 0 the clock, high bit first.
inline constexpr Wire kWire{{hw::kD1, false, hw::kD0, hw::kC3, true, true, false}, kSend, {}};

}  // namespace tilvar::mcs48_timing
