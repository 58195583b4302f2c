#include "chips/common/wire.h"

namespace tilvar::wire {

namespace {

// The data register's clock and data bits set and cleared in one write.
void Drive(Session& s, uint8_t set, uint8_t clear) {
  hw::Port& port = s.hw.port;
  port.DataShadow = static_cast<uint8_t>((port.DataShadow | set) & ~clear);
  port.WriteData();
}

// The raw level of the data line that sends bit.
bool Raw(const Lines& lines, int bit) { return (bit != 0) != lines.sendInverted; }

}  // namespace

void Put(Session& s, const Lines& lines, int bit) { hw::SetData(s.hw, lines.dataToChip, Raw(lines, bit)); }

void PowerUp(Session& s, const Lines& lines, Ticks settle) {
  hw::SetControl(s.hw, hw::kC1, true);
  Drive(s, lines.dataToChip, lines.clock);
  Select(s, lines, false);
  hw::SetControl(s.hw, hw::kC2, true);
  Wait(s, settle);
}

int Clock(Session& s, const Lines& lines, Shape shape, int bit) {
  int sampled = 0;
  for (const Phase& p : shape) {
    switch (p.op) {
      case Op::Put:
        Put(s, lines, bit);
        break;
      case Op::PutZero:
        Put(s, lines, 0);
        break;
      case Op::PutClockHigh:
        Drive(s, static_cast<uint8_t>(lines.clock | (Raw(lines, bit) ? lines.dataToChip : 0)),
              Raw(lines, bit) ? 0 : lines.dataToChip);
        break;
      case Op::Release:
        Drive(s, lines.dataToChip, 0);
        break;
      case Op::ReleaseClockHigh:
        Drive(s, static_cast<uint8_t>(lines.dataToChip | lines.clock), 0);
        break;
      case Op::ReleaseClockLow:
        Drive(s, lines.dataToChip, lines.clock);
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

void ShiftOut(Session& s, const Wire& w, uint32_t value, int n) {
  for (int i = 0; i < n; ++i) {
    const int bit = w.lines.lsbFirst ? i : n - 1 - i;
    Clock(s, w.lines, w.send, static_cast<int>((value >> bit) & 1));
  }
}

uint32_t ShiftIn(Session& s, const Wire& w, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) {
    const uint32_t bit = static_cast<uint32_t>(Clock(s, w.lines, w.receive, 0));
    v = w.lines.lsbFirst ? v | bit << i : v << 1 | bit;
  }
  return v;
}

}  // namespace tilvar::wire
