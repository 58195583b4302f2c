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

// One bit through the shape; the sampled level (0 or 1) when it samples.
int Clock(Session& s, const Lines& lines, Shape shape, int bit);

// n bits of value, in the wire's bit order.
void ShiftOut(Session& s, const Wire& w, uint32_t value, int n);
// n bits into a value, in the wire's bit order.
uint32_t ShiftIn(Session& s, const Wire& w, int n);

// The chip select asserted (true) or released.
inline void Select(Session& s, const Lines& lines, bool on) { hw::SetControl(s.hw, lines.select, on == lines.selectWhenSet); }
// The data line to a level (a bit as the chip reads it).
void Put(Session& s, const Lines& lines, int bit);

// The board in bus mode with the data line released and the clock low (one
// write), the chip deselected, then the supply and its settling time: the
// chip sees no select edge while its supply comes up.
void PowerUp(Session& s, const Lines& lines, Ticks settle);

}  // namespace tilvar::wire
