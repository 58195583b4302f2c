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

}  // namespace tilvar::frame
