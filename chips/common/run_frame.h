// The one frame of every read, verify and program run: the gauge, the message
// pump and Cancel, the power-up and power-down order, the difference report
// (bytes or words, as the chip holds them), the messages with their kinds, the
// title and DataLength. A family hands in only its chip's primitives (its
// power-up and setup, a unit read or written at an address, its closing
// sequence) and its own texts, so a fault mended here is mended for all.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

// A further memory area of the same run (a data EEPROM after the program
// memory), run from a Read's or Verify's finish(): its own gauge over units,
// start() (its power-up), then step(u) for each unit with the user's turn
// after it. A step may fail the run (OperationFailed, its message given).
// A Cancel here is the run's Cancel. True when every unit went through.
template <class Start, class Step>
bool RunArea(Session& s, const char* caption, uint32_t units, GaugeColour colour, Start start, Step step) {
  SetProcessGauge(s, caption, static_cast<int>(units), colour);
  start();
  for (uint32_t u = 0; u < units; ++u) {
    step(u);
    if (s.OperationFailed || Stopped(s, u)) return false;
  }
  return true;
}

// The board's power-down at the end of a run (a family's own closing, such as
// the serial runs' shutdown, in its place).
using PowerDownFn = void (*)(hw::Programmer&);
// A second memory of the chip (an AVR's EEPROM), run after the first in the
// same power-up on a gauge of its own, a byte at a time, its bytes in the
// buffer from index `at`. A Cancel or a difference in the first skips it.
struct Area {
  const char* caption;                          // of its gauge in this run
  uint32_t at;                                  // buffer index of its first byte
  uint32_t size;                                // bytes
  uint8_t (*read)(Session&, uint32_t);          // the byte at an address of the area
  void (*write)(Session&, uint32_t, uint8_t) = nullptr;  // program runs
};
// The area's loops; true when Cancel was pressed.
bool ReadArea(Session& s, const Area& a, GaugeColour colour);
bool ProgramArea(Session& s, const Area& a);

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
  bool showTitle = true;      // the read title after a complete read
  uint32_t units = 0;         // units read; 0: the chip's size (from the offset) over the unit's bytes
  PowerDownFn powerDown = &hw::PowerDown;
  int fill = 1;               // ClearBuf's pattern before the read
  const Area* second = nullptr;  // read after the first, in the same power-up
  bool anyAddress = false;       // read(u) reads any unit, not only the next one in order
};

// A program run that writes only the buffer bytes of these [first, end)
// ranges (empty: all it is given), and whose closing verify compares only
// them: the chip holds the rest already. In order, aligned to the chip's pages.
struct WriteOnlyState {
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
};
inline WriteOnlyState& WriteOnlyOf(const Session& s) { return s.families.Get<WriteOnlyState>(); }

// The first buffer byte at or after `byte` a program run writes (and its
// verify compares): byte itself without WriteOnly ranges, else the next one
// inside them; end when none is left before end.
uint32_t NextWritten(const Session& s, uint32_t byte, uint32_t end);

// The units a read covers, [first, end): the session's read window within
// them (from 0 when the chip is read in order).
void ReadWindow(const Session& s, const ReadPlan& plan, uint32_t units, uint32_t& first, uint32_t& end);

// The chip read into the buffer: the offset asked before the buffer is
// cleared (so a refusal loses nothing), start() powers up and sets the chip
// up, read(u) returns unit u, finish() runs before the power-down also after
// a Cancel. Only a complete read fills DataLength and sets the title. A
// start() or read(u) that fails sets OperationFailed with its message given:
// the run then ends there, the unit not stored, without a message of its own.
template <class Start, class ReadUnit, class Finish>
bool Read(Session& s, const ReadPlan& plan, Start start, ReadUnit read, Finish finish) {
  ChipBuffer& b = s.buf;
  uint32_t first = 0;
  if (plan.fromOffset) {
    if (b.BufferOffset != 0 && !ConfirmOffset(s)) return false;
    first = b.BufferOffset;
  }
  ClearBuf(s, plan.fill);
  const uint32_t size = BytesOf(plan.unit);
  const uint32_t units = plan.units ? plan.units : (b.FullDeviceSize - first) / size;
  uint32_t from = 0, end = units;
  ReadWindow(s, plan, units, from, end);
  SetProcessGauge(s, plan.caption, static_cast<int>(end - from), plan.colour);
  s.OperationFailed = 0;
  start();
  bool cancelled = false;
  const uint32_t base = plan.atChipAddress ? first / size : 0;
  for (uint32_t u = from; u < end && !s.OperationFailed; ++u) {
    const uint32_t value = read(first / size + u);
    if (s.OperationFailed) break;
    StoreUnit(b, plan.unit, uint64_t{base} + u, value);
    if ((cancelled = Stopped(s, u - from))) break;
  }
  if (!cancelled && plan.second) cancelled = ReadArea(s, *plan.second, plan.colour);
  finish();
  cancelled = cancelled || s.CancelRequested;  // also in a further Area
  plan.powerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  if (cancelled) {
    s.OperationFailed = 1;
    Message(s, plan.cancelled ? plan.cancelled : T("Anulowano odczyt "), kError);
    return false;
  }
  if (s.OperationFailed) return false;
  Message(s, plan.done, plan.doneKind);
  if (plan.showTitle) ShowReadTitle(s);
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
  PowerDownFn powerDown = &hw::PowerDown;
  uint32_t units = 0;               // units compared; 0: the loaded data over the unit's bytes
  uint32_t mask = 0;                // the bits compared; 0: the unit's (see UnitMask)
  std::string (*differs)(uint32_t u) = nullptr;  // a difference's text (the board then down); nullptr: the report
  void (*unitDone)(Session&) = nullptr;      // after a unit matched (a chip's own address counter stepped on)
  void (*beforeReport)(Session&) = nullptr;  // before a difference's report powers down (the chip out of programming mode)
  const Area* second = nullptr;              // compared after the first, in the same power-up
};

// The second area compared with the plan's tries; true when Cancel was pressed.
bool VerifyArea(Session& s, const VerifyPlan& plan, const Area& a);

// The loaded data compared with the chip: start() powers up, read(u) returns
// unit u, finish() runs before the power-down. The first difference is
// reported (as the chip holds it) and ends the run with OperationFailed, as
// does Cancel, and as does a start() or read(u) that set OperationFailed
// (with its message given). True when every unit matched.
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
  const uint32_t units = plan.units ? plan.units : (count + size - 1) / size;
  SetProcessGauge(s, plan.caption, static_cast<int>(units) - 1, GaugeColour::Green);
  s.OperationFailed = 0;
  start();
  bool cancelled = false;
  for (uint32_t u = 0; u < units && !s.OperationFailed && !cancelled; ++u) {
    if (NextWritten(s, u * size, units * size) > u * size) continue;  // not written by this run
    const uint32_t mask = plan.mask ? plan.mask : UnitMask(plan.unit, u, count);
    const uint32_t want = BufferUnit(b, plan.unit, u) & mask;
    for (int n = 1;; ++n) {
      const uint32_t got = read(first / size + u);
      if (s.OperationFailed || (got & mask) == want) break;
      if (n >= plan.tries) {
        if (plan.beforeReport) plan.beforeReport(s);
        if (plan.differs) {
          AbortWithMessage(s, plan.differs(u));
        } else {
          ReportDifference(s, plan.unit, u, got, first);
        }
        s.OperationFailed = 1;
        break;
      }
    }
    if (!s.OperationFailed && plan.unitDone) plan.unitDone(s);
    if (!s.OperationFailed) cancelled = Stopped(s, u);
  }
  if (!cancelled && !s.OperationFailed && plan.second) cancelled = VerifyArea(s, plan, *plan.second);
  finish();
  cancelled = cancelled || s.CancelRequested;  // also in a further Area
  plan.powerDown(s.hw);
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
  bool sayDone = true;              // else the closing verify's message is the run's result
  const Area* second = nullptr;     // written after the first, in the same power-up
};

// Unit u written until the chip reads back the buffer's value, for cells
// that may need more than one pulse: attempt(n) writes it the nth time (n
// from 1, so a family may lengthen its cycle as n grows), readBack() returns
// what the chip then holds. After `tries` differences leave() takes the chip
// out of its programming mode, the last difference is reported (which
// powers down) and OperationFailed set. True when the unit took.
template <class Attempt, class ReadBack, class Leave>
bool WriteWithRetries(Session& s, Unit unit, uint32_t u, int tries, Attempt attempt, ReadBack readBack, Leave leave) {
  const uint32_t mask = UnitMask(unit, u, RunCount(s.buf));
  const uint32_t want = BufferUnit(s.buf, unit, u) & mask;
  for (int n = 1;; ++n) {
    attempt(n);
    const uint32_t got = readBack();
    if ((got & mask) == want) return true;
    if (n >= tries) {
      leave();
      ReportDifference(s, unit, u, got);
      s.OperationFailed = 1;
      return false;
    }
  }
}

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
    if (const uint32_t next = NextWritten(s, u * size, units * size) / size; next != u) {
      u = next;  // the chip holds these already
      continue;
    }
    u += write(u);
    if ((cancelled = Stopped(s, u - 1))) break;
  }
  if (!cancelled && !s.OperationFailed && plan.second) cancelled = ProgramArea(s, *plan.second);
  finish();
  if (cancelled) s.OperationFailed = 1;
  if (plan.powerDownBeforeVerify || s.OperationFailed) hw::PowerDown(s.hw);
  if (cancelled) Message(s, plan.cancelled ? plan.cancelled : T("Anulowano wykonanie "), kError);
  if (s.OperationFailed) return false;
  s.VerifyAfterProgram = true;
  verify(s);
  if (s.OperationFailed) return false;
  if (plan.sayDone) Message(s, plan.done ? plan.done : T("Zaprogramowano OK  "), kSuccess);
  return true;
}

// ---------------------------------------------------------------------------
// Blank check

struct BlankPlan {
  const char* caption;              // of the gauge
  const char* blank;                // the result when every unit is erased (kind 2)
  const char* written = nullptr;    // the first written unit, its byte address formatted in (kind 1);
                                    // nullptr: the difference report against the buffer
  uint32_t erased = 0xFF;           // an erased unit as read
  int tries = 1;                    // reads of a unit before it counts as written
  Unit unit = Unit::Byte;
  const char* cancelled = nullptr;  // nullptr: "Anulowano wykonanie "
  GaugeColour colour = GaugeColour::White;
  void (*unitDone)(Session&) = nullptr;      // as VerifyPlan's
  void (*beforeReport)(Session&) = nullptr;  // as VerifyPlan's
  int gaugeMax = -1;                // -1: the chip's units
};

// A unit found written: reported, OperationFailed set.
void ReportWritten(Session& s, const BlankPlan& plan, uint32_t u, uint32_t chip);

// Every unit of the chip read until it shows erased: start() powers up,
// read(u) returns unit u, finish() runs before the power-down. The first
// written unit ends the run with OperationFailed, as does Cancel. True when
// the chip is blank.
template <class Start, class ReadUnit, class Finish>
bool BlankCheck(Session& s, const BlankPlan& plan, Start start, ReadUnit read, Finish finish) {
  const uint32_t size = BytesOf(plan.unit);
  const uint32_t units = (s.buf.DeviceSize + size - 1) / size;
  SetProcessGauge(s, plan.caption, plan.gaugeMax >= 0 ? plan.gaugeMax : static_cast<int>(units) - 1, plan.colour);
  s.OperationFailed = 0;
  start();
  bool cancelled = false;
  for (uint32_t u = 0; u < units; ++u) {
    for (int n = 1;; ++n) {
      const uint32_t got = read(u);
      if (got == plan.erased) break;
      if (n >= plan.tries) {
        ReportWritten(s, plan, u, got);
        break;
      }
    }
    if (s.OperationFailed) break;
    if (plan.unitDone) plan.unitDone(s);
    if ((cancelled = Stopped(s, u))) break;
  }
  finish();
  hw::PowerDown(s.hw);
  if (cancelled) {
    s.OperationFailed = 1;
    Message(s, plan.cancelled ? plan.cancelled : T("Anulowano wykonanie "), kError);
  }
  if (s.OperationFailed) return false;
  Message(s, plan.blank, kSuccess);
  return true;
}

// ---------------------------------------------------------------------------
// Compare, blank check

// The compare loop of the verifies and checks: unit i from 0 to last is read
// (read(i)) up to `tries` times until it equals want(i); the last difference
// goes to report(i, value) and ends the loop, as does Cancel (cancelText, or
// "Anulowano wykonanie ", given at once). Either sets OperationFailed.
template <class Want, class ReadUnit, class Report>
void CompareUnits(Session& s, uint64_t last, int tries, Want want, ReadUnit read, Report report,
                  const char* cancelText = nullptr) {
  for (uint64_t i = 0; i <= last; ++i) {
    if (i < UINT32_MAX && NextWritten(s, static_cast<uint32_t>(i), UINT32_MAX) > i) continue;
    const auto expected = want(i);
    for (int n = 1;; ++n) {
      const auto got = read(i);
      if (got == expected) break;
      if (n >= tries) {
        report(i, got);
        s.OperationFailed = 1;
        return;
      }
    }
    if (Cancelled(s, static_cast<uint32_t>(i), cancelText)) return;
  }
}

// The same with the family's own report of the first written unit: every
// unit of the chip (DeviceSize) against the erased value (all ones):
// start() powers up and sets the chip up, read(u) returns unit u, written(u,
// value) reports the first written unit, finish() runs before the
// power-down, also after a failure or Cancel. The blank result is said once
// the board is off. True when the chip is blank.
template <class Start, class ReadUnit, class Written, class Finish>
bool BlankCheck(Session& s, const BlankPlan& plan, Start start, ReadUnit read, Written written, Finish finish) {
  ChipBuffer& b = s.buf;
  const uint32_t size = BytesOf(plan.unit);
  const uint32_t units = b.DeviceSize / size;
  const uint32_t erased = plan.unit == Unit::Byte ? 0xFF : 0xFFFF;
  SetProcessGauge(s, plan.caption, plan.gaugeMax >= 0 ? plan.gaugeMax : static_cast<int>(units), plan.colour);
  s.OperationFailed = 0;
  start();
  if (units != 0) {
    CompareUnits(
        s, units - 1, plan.tries, [erased](uint64_t) { return erased; },
        [&read](uint64_t u) { return static_cast<uint32_t>(read(static_cast<uint32_t>(u))); },
        [&written](uint64_t u, uint32_t value) { written(static_cast<uint32_t>(u), value); },
        plan.cancelled);
  }
  finish();
  hw::PowerDown(s.hw);
  if (s.OperationFailed) return false;
  Message(s, plan.blank, kSuccess);
  return true;
}

// ---------------------------------------------------------------------------
// Program with retry

enum class RunEnd { Done, Mismatch, Cancelled };

// How the times grow from one attempt to the next.
struct Retry {
  int attempts;      // the last attempt's failure ends the run
  int32_t pulseStep;
  int32_t waitStep;
  int32_t waitLimit;
  int32_t firstPulse = -1;  // the first attempt's times; -1: tWP and tWC
  int32_t firstWait = -1;
  const char* cancelText = nullptr;  // the family's own Cancel message
};
inline constexpr int32_t kNoLimit = INT32_MAX;

// Units 0 .. count-1 at chip address base + i with the value data(i) (an
// erased value, all ones, skipped when skipErased and Skip0xFF):
// attempt(address, value, tWP, tWC) writes once and returns the value read
// back; a difference retries with longer times, and the last attempt's
// difference goes to mismatch(i, value) and ends the run. progressOnSkip:
// gauge, pump and cancel also after skipped units.
template <class Data, class Attempt, class Mismatch>
RunEnd ProgramUnits(Session& s, uint32_t count, uint32_t base, bool skipErased, bool progressOnSkip,
                    const Retry& retry, Data data, Attempt attempt, Mismatch mismatch) {
  for (uint32_t i = 0; i < count; ++i) {
    const auto d = data(i);
    const bool skipped = (skipErased && d == std::numeric_limits<decltype(d)>::max() && s.profile.Skip0xFF) ||
                         NextWritten(s, i, count) > i;
    if (!skipped) {
      int32_t p = retry.firstPulse >= 0 ? retry.firstPulse : s.profile.ProgramPulseTicks;
      int32_t w = retry.firstWait >= 0 ? retry.firstWait : s.profile.WriteCycleTicks;
      for (int n = 1;; ++n) {
        const auto r = attempt(base + i, d, p, w);
        if (r == d) break;
        if (n >= retry.attempts) {
          mismatch(i, r);
          s.OperationFailed = 1;
          return RunEnd::Mismatch;
        }
        p += retry.pulseStep;
        w = std::min(w + retry.waitStep, retry.waitLimit);
      }
    }
    if ((progressOnSkip || !skipped) && Cancelled(s, i, retry.cancelText)) return RunEnd::Cancelled;
  }
  return RunEnd::Done;
}

}  // namespace tilvar::frame
