#include "chips/common/run_frame.h"

#include <algorithm>

namespace tilvar::frame {

bool Cancelled(Session& s, uint32_t position, const char* text) {
  if (!Stopped(s, position)) return false;
  Message(s, text ? text : T("Anulowano wykonanie "), kError);
  s.OperationFailed = 1;
  return true;
}

void ShowReadTitle(Session& s) {
  s.controls.title = std::string(kTitlePrefix) + s.controls.edDevice + T(" Bufor");
  s.ui.SetTitle(s.controls.title);
}

uint32_t BufferUnit(const ChipBuffer& b, Unit unit, uint32_t u) {
  return unit == Unit::Byte ? b.Get(u) : BufferWord(b, u);
}

void StoreUnit(ChipBuffer& b, Unit unit, uint64_t u, uint32_t value) {
  if (unit == Unit::Byte) {
    b.Set(u, static_cast<uint8_t>(value));
    return;
  }
  b.Set(2 * u, static_cast<uint8_t>(value));
  b.Set(2 * u + 1, static_cast<uint8_t>(value >> 8));
}

uint32_t UnitMask(Unit unit, uint32_t u, uint32_t count) {
  if (unit == Unit::Byte) return 0xFF;
  return 2 * u + 1 < count ? 0xFFFF : 0x00FF;
}

void ReportDifference(Session& s, Unit unit, uint32_t u, uint32_t chip, uint32_t offset) {
  if (unit == Unit::Byte) {
    ReportMismatch(s, u, offset, static_cast<uint8_t>(chip));
  } else {
    ReportMismatchWord(s, u + offset / 2, static_cast<uint16_t>(chip), BufferWord(s.buf, u));
  }
}

// Both on the one area loop; its gauge reset Cancel, so a Cancel seen after
// it was pressed in this area.
uint32_t NextWritten(const Session& s, uint32_t byte, uint32_t end) {
  const auto& ranges = WriteOnlyOf(s).ranges;
  if (ranges.empty()) return byte;
  for (const auto& [first, last] : ranges) {
    if (byte < first) return std::min(first, end);
    if (byte < last) return byte;
  }
  return end;
}

void ReadWindow(const Session& s, const ReadPlan& plan, uint32_t units, uint32_t& first, uint32_t& end) {
  first = 0;
  end = units;
  if (s.ReadEnd == 0) return;
  const uint32_t size = BytesOf(plan.unit);
  const uint32_t start = plan.fromOffset ? s.buf.BufferOffset : 0;  // chip address of unit 0
  const uint32_t last = s.ReadEnd > start ? (s.ReadEnd - start + size - 1) / size : 0;
  end = std::min(units, last);
  if (plan.anyAddress) first = std::min(end, s.ReadFirst > start ? (s.ReadFirst - start) / size : 0);
}

bool ReadArea(Session& s, const Area& a, GaugeColour colour) {
  RunArea(s, a.caption, a.size, colour, [] {}, [&](uint32_t j) { s.buf.Set(uint64_t{a.at} + j, a.read(s, j)); });
  return s.CancelRequested != 0;
}

bool VerifyArea(Session& s, const VerifyPlan& plan, const Area& a) {
  SetProcessGauge(s, a.caption, static_cast<int>(a.size) - 1, GaugeColour::Green);
  for (uint32_t j = 0; j < a.size; ++j) {
    const uint32_t at = a.at + j;
    for (int n = 1;; ++n) {
      const uint8_t got = a.read(s, j);
      if (got == s.buf.Get(at)) break;
      if (n >= plan.tries) {
        if (plan.beforeReport) plan.beforeReport(s);
        ReportMismatch(s, at, 0, got);
        s.OperationFailed = 1;
        return false;
      }
    }
    if (Stopped(s, j)) return true;
  }
  return false;
}

bool ProgramArea(Session& s, const Area& a) {
  RunArea(s, a.caption, a.size, GaugeColour::Red, [] {}, [&](uint32_t j) { a.write(s, j, s.buf.Get(uint64_t{a.at} + j)); });
  return s.CancelRequested != 0;
}

void ReportWritten(Session& s, const BlankPlan& plan, uint32_t u, uint32_t chip) {
  if (plan.beforeReport) plan.beforeReport(s);
  if (plan.written) {
    Message(s, Format(plan.written, u * BytesOf(plan.unit)), kError);
  } else {
    ReportDifference(s, plan.unit, u, chip);
  }
  s.OperationFailed = 1;
}

}  // namespace tilvar::frame
