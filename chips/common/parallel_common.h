// Small register-level helpers the parallel families share.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "chips/common/generic.h"
#include "chips/common/cfi_state.h"
#include "core/report.h"
#include "core/run_range.h"
#include "core/selection.h"
#include "hw/bus.h"
#include "i18n/tr.h"

namespace tilvar::parallel {

using hw::kC0;
using hw::kC1;
using hw::kC3;

// One control bit changed, the register written.
inline void Ctl(Session& s, uint8_t bit, bool on) { hw::SetControl(s.hw, bit, on); }
inline void Wait(Session& s, int32_t ticks) { hw::DelayTicks(s.hw, ticks); }
// A byte straight onto the data register (the shadow keeps its serial levels).
inline void PutData(Session& s, uint8_t value) { s.hw.port.PortWrite(s.hw.port.DataPort, value); }
// Bus mode: the data register drives the chip's data pins (C1 set); serial
// mode: the chip's outputs reach the read-back register.
inline void BusMode(Session& s) { Ctl(s, kC1, true); }
inline void SerialMode(Session& s) { Ctl(s, kC1, false); }
// The byte the chip drives at the shifted address (its status bits during an
// embedded erase), read between bus-mode phases: outputs on, a settling wait,
// the read, the bus driven again.
inline uint8_t StatusByte(Session& s) {
  SerialMode(s);
  Wait(s, 10);
  const uint8_t b = hw::ReadDataByte(s.hw);
  BusMode(s);
  return b;
}

// A chip address as the adapter wants it: remapped when AddressSwap is set,
// then ORed with AddressPattern.
inline uint32_t AdapterAddress(const Session& s, uint32_t address) {
  if (s.hw.AddressSwap) address = hw::RemapAddress(address);
  return address | s.hw.AddressPattern;
}

// The title after a read: prefix, device, " Bufor".
inline void ShowReadTitle(Session& s) {
  s.controls.title = std::string(kTitlePrefix) + s.controls.edDevice + T(" Bufor");
  s.ui.SetTitle(s.controls.title);
}

// One byte at a chip address, the EPROM way (strobe per Epr64Mode around the
// read) and the generic way (a bus-mode blip, then the read).
uint8_t EpromReadByte(Session& s, uint32_t address);
uint8_t GenericReadByte(Session& s, uint32_t address);

// How a read differs from family to family.
struct ReadPlan {
  int32_t settle;          // wait after the offset question
  const char* caption;     // of the progress panel
  bool extraPump;          // process messages once more before power-up
  bool atChipAddress;      // byte n at buffer index n (else from index 0)
  const char* cancelled;   // the cancel message (kind 1)
  const char* done;        // the result message (kind 0)
};

// The skeleton of a read: chip addresses from the offset to the chip's end,
// never wrapping round past its top address nor storing past the buffer.
// setup() runs after PowerUp, readAt(address) returns a byte, finish() runs
// before PowerDown.
template <class Setup, class ReadAt, class Finish>
void ReadRun(Session& s, const ReadPlan& plan, Setup setup, ReadAt readAt, Finish finish) {
  ChipBuffer& b = s.buf;
  // Asked before the buffer is cleared, so a refused offset loses no data
  // (the answer is the same either way round).
  if (b.BufferOffset != 0 && !ConfirmOffset(s)) return;
  ClearBuf(s, 1);
  Wait(s, plan.settle);
  const uint32_t first = b.BufferOffset;
  const uint32_t count = b.FullDeviceSize - first;
  SetProcessGauge(s, plan.caption, static_cast<int>(count), GaugeColour::Black);
  if (plan.extraPump) s.ui.ProcessMessages();
  hw::PowerUp(s.hw);
  setup();
  bool cancelled = false;
  for (uint32_t i = 0; i < count; ++i) {
    b.Set(plan.atChipAddress ? first + i : i, readAt(first + i));
    SetGauge(s, static_cast<int>(i));
    if (Pump(s)) {
      cancelled = true;
      break;
    }
  }
  finish();
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  if (cancelled) {
    Message(s, plan.cancelled, kError);
    return;
  }
  Message(s, plan.done, kPlain);
  ShowReadTitle(s);
  b.DataLength = b.FullDeviceSize;
}

// The compare loop of the verifies and checks: index i from 0 to last is read
// (read(i) returns the byte) up to five times until it equals want(i); the
// fifth difference goes to report(i, byte) and ends the loop, as does Cancel.
// Either sets OperationFailed. cancelText: the family's own Cancel message.
template <class Want, class Read, class Report>
void CheckBytes(Session& s, uint64_t last, Want want, Read read, Report report, const char* cancelText = nullptr) {
  for (uint64_t i = 0; i <= last; ++i) {
    const uint8_t expected = want(i);
    for (int n = 1;; ++n) {
      const uint8_t got = read(i);
      if (got == expected) break;
      if (n == 5) {
        report(i, got);
        s.OperationFailed = 1;
        return;
      }
    }
    if (CancelledAt(s, static_cast<uint32_t>(i), cancelText)) return;
  }
}

// ---------------------------------------------------------------------------
// Program runs

// The program run's opening (the offset question, the gauge); false when
// there is nothing to program (nothing changed then). saved gets the
// DataLength to restore.
inline bool OpenProgramRun(Session& s, uint32_t& saved) {
  saved = s.buf.DataLength;
  return tilvar::OpenProgramRun(s) != 0;
}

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

// Indexes 0 .. count-1 at chip address base + i with the byte data(i) (0xFF
// skipped when skipFF and Skip0xFF): attempt(address, byte, tWP, tWC)
// programs once and returns the byte read back; a difference retries with
// longer times, and the last attempt's difference goes to mismatch(i, byte)
// and ends the run. progressOnSkip: gauge, pump and cancel also after
// skipped bytes.
template <class Data, class Attempt, class Mismatch>
RunEnd ProgramIndexes(Session& s, uint32_t count, uint32_t base, bool skipFF, bool progressOnSkip, const Retry& retry,
                      Data data, Attempt attempt, Mismatch mismatch) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t d = data(i);
    const bool skipped = skipFF && d == 0xFF && s.profile.Skip0xFF;
    if (!skipped) {
      int32_t p = retry.firstPulse >= 0 ? retry.firstPulse : s.profile.ProgramPulseTicks;
      int32_t w = retry.firstWait >= 0 ? retry.firstWait : s.profile.WriteCycleTicks;
      for (int n = 1;; ++n) {
        const uint8_t r = attempt(base + i, d, p, w);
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
    if ((progressOnSkip || !skipped) && CancelledAt(s, i, retry.cancelText)) return RunEnd::Cancelled;
  }
  return RunEnd::Done;
}

// The loaded bytes at BufferOffset + index; the first difference is reported
// against the buffer.
template <class Attempt>
RunEnd ProgramLoop(Session& s, const Retry& retry, Attempt attempt, bool progressOnSkip = true) {
  ChipBuffer& b = s.buf;
  return ProgramIndexes(
      s, RunCount(b), b.BufferOffset, true, progressOnSkip, retry, [&b](uint32_t i) { return b[i]; }, attempt,
      [&s, &b](uint32_t i, uint8_t r) { ReportMismatch(s, i, b.BufferOffset, r); });
}

// The end of every program run: the verify of a complete run (the generic
// one unless the family has its own), DataLength back, the power-down, and
// only then the success message (the user may take the chip out once it shows).
void FinishProgram(Session& s, RunEnd end, uint32_t saved, void (*verify)(Session&) = GenericVerify);

// The CFI answer into CfiData entries 0x10 to 0x7F: entry e read at chip
// address start + (e - 0x10) x step, each with a bus-mode blip before it.
inline void CaptureCfi(Session& s, uint32_t start, uint32_t step) {
  for (uint32_t e = 0x10; e <= 0x7F; ++e) {
    hw::ShiftAddress(s.hw, start + (e - 0x10) * step);
    Ctl(s, kC1, true);
    Wait(s, 20);
    Ctl(s, kC1, false);
    Wait(s, 5);
    CfiOf(s).CfiData[e] = hw::ReadDataByte(s.hw);
  }
  CfiOf(s).CfiValid = CfiOf(s).CfiData[0x10] == 'Q' && CfiOf(s).CfiData[0x11] == 'R' && CfiOf(s).CfiData[0x12] == 'Y';
}

// The verify of the EPROM (eprom = true) or the generic verify.
void VerifyRun(Session& s, bool eprom);

}  // namespace tilvar::parallel
