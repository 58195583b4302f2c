// The PICs' serial programming times (PIC16F8x, 16F62x, 16F87x(A), 16F818/819,
// 12F6xx flash and PIC12C5xx, 16C6x/7x/62x OTP programming guides)
// at the board's tick of 0.838 us, and how the board wires ICSP.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::pic_timing {

using namespace wire;

// The bit clock.
inline constexpr Ticks tDLY2 = 1_ticks;    // clock low before a bit sent, and after it
inline constexpr Ticks tSET1 = 2_ticks;    // the bit on RB7 with RB6 high, before RB6 falls
inline constexpr Ticks tHLD1 = 2_ticks;    // the bit held after RB6 falls
inline constexpr Ticks tDLY3 = 2_ticks;    // RB6 high: the chip drives its bit out
inline constexpr Ticks tVALID = 1_ticks;   // after RB6 falls, before RB7 is read
inline constexpr Ticks tHLDin = 2_ticks;   // after RB7 is read
inline constexpr Ticks tDLY1 = 5_ticks;    // RB7 low before a command, and high after it

// Power-up into programming mode: the supply with MCLR low, then VPP.
inline constexpr Ticks tHLD0 = 3580_ticks;   // 3 ms supply settled before VPP rises
inline constexpr Ticks tPPDP = 12000_ticks;  // 10 ms after VPP, before the first command

// Waits after commands of the flash parts.
inline constexpr Ticks tREAD = 1_ticks;        // after a read command, and after its increment (read run)
inline constexpr Ticks tREADverify = 2_ticks;  // the same in the verify run
inline constexpr Ticks tDLYword = 25_ticks;    // around a program word's load, read and increment
inline constexpr Ticks tDLYerase = 10_ticks;   // after the load that moves to 0x2000, before chip erase
inline constexpr Ticks tERA = 14319_ticks;     // 12 ms: bulk, chip or code-protect erase; an ID word
inline constexpr Ticks tPROGcfg = 23864_ticks;  // 20 ms: the configuration word
inline constexpr Ticks tPROGrowId = 5966_ticks;   // 5 ms: the ID row of the 16F87xA
inline constexpr Ticks tPROGrowCfg = 11932_ticks;  // 10 ms: their configuration word
inline constexpr Ticks tOff = 30000_ticks;     // after a program run's last write, before the power-down
inline constexpr Ticks tMCLRE5V = 20000_ticks;  // after the run, before the supply comes back ("MCLRE +5V")
inline constexpr Micros kRetryLonger = 500_us;  // a failed program cycle is tried again this much longer

// The OTP parts' programming pulse (command 2, the word, command 8, the pulse, command 14).
inline constexpr Ticks tLOAD = 1200_ticks;       // 1 ms after load data, before the word
inline constexpr Ticks tDLYload = 20_ticks;      // after the word, and after a pulse of the over-programming
inline constexpr Ticks tDLYread14 = 25_ticks;    // 14-bit parts: around the read after a pulse
inline constexpr Ticks tREAD12 = 1200_ticks;     // 12-bit parts: after the verify's read command
inline constexpr Ticks tSKIP = 100_ticks;        // around the increment over the kept calibration word
inline constexpr Ticks tPROGfuse = 150_ticks;    // a 12-bit configuration pulse
inline constexpr Ticks tVDDoff = 3000_ticks;     // the 12-bit part off, before the power-down
inline constexpr Ticks tVDDon = 4000_ticks;      // after the power-up, before the configuration pulses
inline constexpr Ticks tOffOtp14 = 10000_ticks;  // a 14-bit OTP run's end, before the power-down
inline constexpr Ticks tOffOtp12 = 20000_ticks;  // a 12-bit configuration that read back, before the shutdown

// Counts the programming guides give.
inline constexpr int kProgramTries = 9;     // program cycles of a flash word, an ID word, the calibration word
inline constexpr int kDataTries = 5;        // program cycles of a data EEPROM byte
inline constexpr int kOtp14Pulses = 25;     // pulses a 14-bit word may take
inline constexpr int kOtp14Over = 3;        // then 3 x as many again
inline constexpr int kOtp12Pulses = 8;      // pulses a 12-bit word may take
inline constexpr int kOtpIdPulses = 9;      // pulses an ID word may take
inline constexpr int kOtpOver = 11;         // then 11 x as many again (12-bit words; IDs: one fewer)
inline constexpr int kConfigPulses = 100;   // the configuration word's pulses
inline constexpr uint32_t kRowOf87xA = 8;  // program latches of the 16F87xA, written as one row
inline constexpr uint32_t kRowOf818 = 4;   // of the 16F818/819
inline constexpr uint32_t kIdWords = 4;     // user ID words at 0x2000
inline constexpr uint32_t kIdsToConfig = 3; // increments from the last ID word to 0x2007
inline constexpr uint32_t kToDeviceId = 7;  // words from 0x2000 to 0x2007 (IDs, reserved, device ID)

inline constexpr Phase kSend[] = {Pause(tDLY2), {Op::PutClockHigh}, Pause(tSET1), {Op::ClockLow},
                                  Pause(tHLD1), {Op::PutZero},      Pause(tDLY2)};
inline constexpr Phase kReceive[] = {{Op::ReleaseClockHigh}, Pause(tDLY3), {Op::ClockLow},
                                     Pause(tVALID),          {Op::Sample}, Pause(tHLDin)};

// RB7 on data bit 0, RB6 on data bit 1, RB7 read back on status bit 7 (set:
// low), least significant bit first. MCLR/VPP is control bit 0; there is no
// chip select.
inline constexpr Wire kWire{{hw::kD0, false, hw::kD1, hw::kC3, true, true, true}, kSend, kReceive};

}  // namespace tilvar::pic_timing
