// The one frame of every read, verify and program run: the gauge, the message
// pump and Cancel, the power-up and power-down order, the difference report
// (bytes or words, as the chip holds them), the messages with their kinds, the
// title and DataLength. A family hands in only its chip's primitives (its
// power-up and setup, a unit read or written at an address, its closing
// sequence) and its own texts, so a fault mended here is mended for all.
#pragma once
#include <cstdint>
#include <string>

#include "core/report.h"
#include "core/run_range.h"
#include "core/selection.h"
#include "core/session.h"
#include "hw/bus.h"
#include "i18n/tr.h"

namespace tilvar::frame {

// One unit of work done: the gauge at position, then the user's turn. True
// when Cancel was pressed (the caller ends the run).
inline bool Stopped(Session& s, uint32_t position) {
  SetGauge(s, static_cast<int>(position));
  return Pump(s);
}

// The gauge at position and the window kept alive, for a step that must run
// to its end whatever the user presses (Cancel is left for after it).
inline void Shown(Session& s, uint32_t position) {
  SetGauge(s, static_cast<int>(position));
  s.ui.ProcessMessages();
}

// As Stopped, and on Cancel the text (the family's, or "Anulowano wykonanie ")
// as an error with OperationFailed set, for runs that end at once.
bool Cancelled(Session& s, uint32_t position, const char* text = nullptr);

// The window's title after a read: prefix, device, " Bufor".
void ShowReadTitle(Session& s);

// The chip's cells as a run moves through them.
enum class Unit : uint8_t { Byte, WordLowFirst };
inline constexpr uint32_t BytesOf(Unit u) { return u == Unit::Byte ? 1 : 2; }

// The unit at unit index u as the buffer holds it (a word's byte past the
// loaded data reads as the buffer's, but is not compared: see UnitMask).
uint32_t BufferUnit(const ChipBuffer& b, Unit unit, uint32_t u);
void StoreUnit(ChipBuffer& b, Unit unit, uint64_t u, uint32_t value);
// The bits of unit u a verify compares when the data ends at count bytes.
uint32_t UnitMask(Unit unit, uint32_t u, uint32_t count);
// A difference at unit u: the chip's and the buffer's value, as the chip holds them.
void ReportDifference(Session& s, Unit unit, uint32_t u, uint32_t chip, uint32_t offset = 0);

// ---------------------------------------------------------------------------
// Read

struct ReadPlan {
  const char* caption;                   // of the gauge
  const char* done;                      // the result
  int doneKind = kPlain;
  const char* cancelled = nullptr;       // nullptr: "Anulowano odczyt "
  GaugeColour colour = GaugeColour::Black;
  Unit unit = Unit::Byte;
  bool fromOffset = false;  // chip addresses from BufferOffset (asked first), else from 0
  bool atChipAddress = true;  // with fromOffset: byte n at index n, else from index 0
};

// The chip read into the buffer: the offset asked before the buffer is
// cleared (so a refusal loses nothing), start() powers up and sets the chip
// up, read(u) returns unit u, finish() runs before the power-down also after
// a Cancel. Only a complete read fills DataLength and sets the title.
template <class Start, class ReadUnit, class Finish>
bool Read(Session& s, const ReadPlan& plan, Start start, ReadUnit read, Finish finish) {
  ChipBuffer& b = s.buf;
  uint32_t first = 0;
  if (plan.fromOffset) {
    if (b.BufferOffset != 0 && !ConfirmOffset(s)) return false;
    first = b.BufferOffset;
  }
  ClearBuf(s, 1);
  const uint32_t size = BytesOf(plan.unit);
  const uint32_t units = (b.FullDeviceSize - first) / size;
  SetProcessGauge(s, plan.caption, static_cast<int>(units), plan.colour);
  s.OperationFailed = 0;
  start();
  bool cancelled = false;
  const uint32_t base = plan.atChipAddress ? first / size : 0;
  for (uint32_t u = 0; u < units; ++u) {
    StoreUnit(b, plan.unit, uint64_t{base} + u, read(first / size + u));
    if ((cancelled = Stopped(s, u))) break;
  }
  finish();
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  if (cancelled) {
    s.OperationFailed = 1;
    Message(s, plan.cancelled ? plan.cancelled : T("Anulowano odczyt "), kError);
    return false;
  }
  Message(s, plan.done, plan.doneKind);
  ShowReadTitle(s);
  b.DataLength = b.FullDeviceSize;
  return true;
}

// ---------------------------------------------------------------------------
// Verify

struct VerifyPlan {
  const char* caption;              // of the gauge
  int tries = 1;                    // reads of a unit before it counts as different
  Unit unit = Unit::Byte;
  const char* cancelled = nullptr;  // nullptr: "Anulowano wykonanie "
  bool fromOffset = false;          // chip addresses from BufferOffset (asked first)
  bool sayOkInProgramRun = false;   // "Weryfikacja OK  " also when it closes a program run
  const char* ok = nullptr;         // nullptr: "Weryfikacja OK  "
};

// The loaded data compared with the chip: start() powers up, read(u) returns
// unit u, finish() runs before the power-down. The first difference is
// reported (as the chip holds it) and ends the run with OperationFailed, as
// does Cancel. True when every unit matched.
template <class Start, class ReadUnit, class Finish>
bool Verify(Session& s, const VerifyPlan& plan, Start start, ReadUnit read, Finish finish) {
  ChipBuffer& b = s.buf;
  uint32_t first = 0;
  if (plan.fromOffset) {
    if (!s.VerifyAfterProgram && b.BufferOffset != 0 && !ConfirmOffset(s)) return false;
    first = b.BufferOffset;
  }
  const uint32_t count = RunCount(b);
  const uint32_t size = BytesOf(plan.unit);
  const uint32_t units = (count + size - 1) / size;
  SetProcessGauge(s, plan.caption, static_cast<int>(units) - 1, GaugeColour::Green);
  s.OperationFailed = 0;
  start();
  bool cancelled = false;
  for (uint32_t u = 0; u < units && !s.OperationFailed && !cancelled; ++u) {
    const uint32_t mask = UnitMask(plan.unit, u, count);
    const uint32_t want = BufferUnit(b, plan.unit, u) & mask;
    for (int n = 1;; ++n) {
      const uint32_t got = read(first / size + u);
      if ((got & mask) == want) break;
      if (n >= plan.tries) {
        ReportDifference(s, plan.unit, u, got, first);
        s.OperationFailed = 1;
        break;
      }
    }
    if (!s.OperationFailed) cancelled = Stopped(s, u);
  }
  finish();
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  const bool inProgramRun = s.VerifyAfterProgram;
  s.VerifyAfterProgram = true;
  if (cancelled) {
    s.OperationFailed = 1;
    Message(s, plan.cancelled ? plan.cancelled : T("Anulowano wykonanie "), kError);
  }
  if (s.OperationFailed) return false;
  if (!inProgramRun || plan.sayOkInProgramRun) Message(s, plan.ok ? plan.ok : T("Weryfikacja OK  "), kSuccess);
  return true;
}

// ---------------------------------------------------------------------------
// Program

struct ProgramPlan {
  const char* caption;              // of the gauge
  Unit unit = Unit::Byte;
  const char* cancelled = nullptr;  // nullptr: "Anulowano wykonanie "
  const char* done = nullptr;       // nullptr: "Zaprogramowano OK  "
  bool powerDownBeforeVerify = true;  // else the closing verify finds the chip powered
};

// The loaded data written: start() powers up and prepares the chip (false
// when it refused, with its message given); write(u) writes from unit u on
// and returns how many units it wrote (a page, or one); finish() runs while
// the chip is still powered, also after a Cancel. A run that wrote
// everything ends with verify (the family's closing verify) and, once the
// board is powered down, the success message: the user may take the chip out
// when it shows.
template <class Start, class WriteUnits, class Finish>
bool Program(Session& s, const ProgramPlan& plan, Start start, WriteUnits write, Finish finish,
             void (*verify)(Session&)) {
  const ChipBuffer& b = s.buf;
  const uint32_t size = BytesOf(plan.unit);
  const uint32_t units = (RunCount(b) + size - 1) / size;
  SetProcessGauge(s, plan.caption, static_cast<int>(units), GaugeColour::Red);
  s.OperationFailed = 0;
  if (!start()) {
    s.OperationFailed = 1;
    hw::PowerDown(s.hw);
    return false;
  }
  bool cancelled = false;
  for (uint32_t u = 0; u < units && !s.OperationFailed;) {
    u += write(u);
    if ((cancelled = Stopped(s, u - 1))) break;
  }
  finish();
  if (cancelled) s.OperationFailed = 1;
  if (plan.powerDownBeforeVerify || s.OperationFailed) hw::PowerDown(s.hw);
  if (cancelled) Message(s, plan.cancelled ? plan.cancelled : T("Anulowano wykonanie "), kError);
  if (s.OperationFailed) return false;
  s.VerifyAfterProgram = true;
  verify(s);
  if (s.OperationFailed) return false;
  Message(s, plan.done ? plan.done : T("Zaprogramowano OK  "), kSuccess);
  return true;
}

}  // namespace tilvar::frame
