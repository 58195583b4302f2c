#include "chips/common/run_frame.h"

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

bool ReadArea(Session& s, const Area& a, GaugeColour colour) {
  SetProcessGauge(s, a.caption, static_cast<int>(a.size), colour);
  for (uint32_t j = 0; j < a.size; ++j) {
    s.buf.Set(uint64_t{a.at} + j, a.read(s, j));
    if (Stopped(s, j)) return true;
  }
  return false;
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
  SetProcessGauge(s, a.caption, static_cast<int>(a.size), GaugeColour::Red);
  for (uint32_t j = 0; j < a.size; ++j) {
    a.write(s, j, s.buf.Get(uint64_t{a.at} + j));
    if (Stopped(s, j)) return true;
  }
  return false;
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
