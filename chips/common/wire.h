// The one bit-banged serial master under every serial family (SPI, Microwire,
// CAT64LC, ICSP, I2C). Which register bits carry select, clock and the two
// data lines, their sense, and each bit's phases with their data-sheet times
// are the family's data; the master only walks them. A family writes its
// frames (instructions, addresses, acknowledges) on top, nothing below.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/chip_record.h"
#include "core/session.h"
#include "hw/bus.h"

namespace tilvar {

// A named wait: the data-sheet time it keeps, in ticks.
inline void Wait(Session& s, Ticks t) { hw::DelayTicks(s.hw, t.count); }

}  // namespace tilvar

namespace tilvar::wire {

// The lines as the board wires them for a family.
struct Lines {
  uint8_t dataToChip = hw::kD0;  // data register bit carrying the bit sent
  bool sendInverted = false;     // the bit cleared sends a 1 (an inverting buffer)
  uint8_t clock = hw::kD1;       // data register bit of the clock, set = high
  uint8_t select = hw::kC3;      // control register bit of the chip select
  bool selectWhenSet = true;     // set selects the chip
  bool receiveInverted = true;   // status bit 7 set reads a 0 (the port inverts it)
  bool lsbFirst = false;         // bit order on the wire
};

// One phase of a clocked bit.
enum class Op : uint8_t {
  Put,               // the bit onto the data line
  PutZero,           // a 0 onto the data line
  PutClockHigh,      // the bit and the clock's rise in one register write
  Release,           // the data line let go (raw high), for the chip to drive
  ReleaseClockHigh,  // released and clock high in one write
  ReleaseClockLow,   // released and clock low in one write
  ClockHigh,
  ClockLow,
  Wait,              // the phase's time
  Sample,            // the chip's data line read
};

struct Phase {
  Op op;
  Ticks t{};
};
constexpr Phase Pause(Ticks t) { return {Op::Wait, t}; }

using Shape = std::span<const Phase>;

// A family's wire: its lines and the shape of a bit sent and a bit received.
struct Wire {
  Lines lines;
  Shape send;
  Shape receive;
};

// The chip select asserted (true) or released.
inline void Select(Session& s, const Lines& lines, bool on) { hw::SetControl(s.hw, lines.select, on == lines.selectWhenSet); }

// Inline, so that a family's constant shapes fold into straight register
// writes: the wire costs no host time per bit over hand-written clocks.
namespace detail {

// The data register's clock and data bits set and cleared in one write.
inline void Drive(Session& s, uint8_t set, uint8_t clear) {
  hw::Port& port = s.hw.port;
  port.DataShadow = static_cast<uint8_t>((port.DataShadow | set) & ~clear);
  port.WriteData();
}

// The raw level of the data line that sends bit.
inline bool Raw(const Lines& lines, int bit) { return (bit != 0) != lines.sendInverted; }

}  // namespace detail

// The data line to a level (a bit as the chip reads it).
inline void Put(Session& s, const Lines& lines, int bit) { hw::SetData(s.hw, lines.dataToChip, detail::Raw(lines, bit)); }

// One bit through the shape; the sampled level (0 or 1) when it samples.
[[gnu::always_inline]] inline int Clock(Session& s, const Lines& lines, Shape shape, int bit) {
  int sampled = 0;
#pragma GCC unroll 16
  for (const Phase& p : shape) {
    switch (p.op) {
      case Op::Put:
        Put(s, lines, bit);
        break;
      case Op::PutZero:
        Put(s, lines, 0);
        break;
      case Op::PutClockHigh:
        detail::Drive(s, static_cast<uint8_t>(lines.clock | (detail::Raw(lines, bit) ? lines.dataToChip : 0)),
              detail::Raw(lines, bit) ? 0 : lines.dataToChip);
        break;
      case Op::Release:
        detail::Drive(s, lines.dataToChip, 0);
        break;
      case Op::ReleaseClockHigh:
        detail::Drive(s, static_cast<uint8_t>(lines.dataToChip | lines.clock), 0);
        break;
      case Op::ReleaseClockLow:
        detail::Drive(s, lines.dataToChip, lines.clock);
        break;
      case Op::ClockHigh:
        hw::SetData(s.hw, lines.clock, true);
        break;
      case Op::ClockLow:
        hw::SetData(s.hw, lines.clock, false);
        break;
      case Op::Wait:
        Wait(s, p.t);
        break;
      case Op::Sample:
        sampled = hw::StatusBit7(s.hw) != lines.receiveInverted ? 1 : 0;
        break;
    }
  }
  return sampled;
}

[[gnu::always_inline]] inline void ShiftOut(Session& s, const Wire& w, uint32_t value, int n) {
  for (int i = 0; i < n; ++i) {
    const int bit = w.lines.lsbFirst ? i : n - 1 - i;
    Clock(s, w.lines, w.send, static_cast<int>((value >> bit) & 1));
  }
}

[[gnu::always_inline]] inline uint32_t ShiftIn(Session& s, const Wire& w, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) {
    const uint32_t bit = static_cast<uint32_t>(Clock(s, w.lines, w.receive, 0));
    v = w.lines.lsbFirst ? v | bit << i : v << 1 | bit;
  }
  return v;
}


// The board in bus mode with the data line released and the clock low (one
// write), the chip deselected, then the supply and its settling time: the
// chip sees no select edge while its supply comes up.
void PowerUp(Session& s, const Lines& lines, Ticks settle);

}  // namespace tilvar::wire
