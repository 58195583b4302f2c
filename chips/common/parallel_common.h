// The register-level helpers the parallel families share, and their runs on
// the common frame (run_frame.h): the read, the compare loop and the
// program-with-retry loop in bytes, the program run's opening and closing.
#pragma once
#include <cstdint>
#include <string>

#include "chips/common/cfi_state.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_timing.h"
#include "chips/common/run_frame.h"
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
using tilvar::Wait;  // a named wait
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
  Wait(s, tOEstatus);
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
using frame::ShowReadTitle;

// One byte at a chip address, the EPROM way (strobe per Epr64Mode around the
// read) and the generic way (a bus-mode blip, then the read).
uint8_t EpromReadByte(Session& s, uint32_t address);
uint8_t GenericReadByte(Session& s, uint32_t address);

// How a read differs from family to family.
struct ReadPlan {
  Ticks settle;            // wait after the offset question
  const char* caption;     // of the progress panel
  bool extraPump;          // process messages once more before power-up
  bool atChipAddress;      // byte n at buffer index n (else from index 0)
  const char* cancelled;   // the cancel message (kind 1)
  const char* done;        // the result message (kind 0)
};

// The read of a parallel chip on the run frame: chip addresses from the
// offset to the chip's end, never wrapping round past its top address nor
// storing past the buffer. setup() runs after PowerUp, readAt(address)
// returns a byte, finish() runs before PowerDown.
template <class Setup, class ReadAt, class Finish>
void ReadRun(Session& s, const ReadPlan& plan, Setup setup, ReadAt readAt, Finish finish) {
  frame::Read(
      s,
      {.caption = plan.caption,
       .done = plan.done,
       .cancelled = plan.cancelled,
       .fromOffset = true,
       .atChipAddress = plan.atChipAddress,
       .anyAddress = true},
      [&] {
        Wait(s, plan.settle);
        if (plan.extraPump) s.ui.ProcessMessages();
        hw::PowerUp(s.hw);
        setup();
      },
      readAt, finish);
}

// The compare loop of the verifies and checks (the frame's, five reads of a
// differing byte): index i from 0 to last is read (read(i) returns the byte)
// until it equals want(i); the fifth difference goes to report(i, byte) and
// ends the loop, as does Cancel. Either sets OperationFailed. cancelText: the
// family's own Cancel message.
template <class Want, class Read, class Report>
void CheckBytes(Session& s, uint64_t last, Want want, Read read, Report report, const char* cancelText = nullptr) {
  frame::CompareUnits(
      s, last, kVerifyReads, [&want](uint64_t i) { return static_cast<uint8_t>(want(i)); },
      [&read](uint64_t i) { return static_cast<uint8_t>(read(i)); }, report, cancelText);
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

// The frame's program-with-retry loop, in bytes. RunEnd stays this
// namespace's own (its enumerators the frame's), so that FinishProgram is
// found beside it.
using frame::kNoLimit;
using frame::Retry;
enum class RunEnd { Done, Mismatch, Cancelled };
inline RunEnd RunEndOf(frame::RunEnd end) { return static_cast<RunEnd>(end); }

// Indexes 0 .. count-1 at chip address base + i with the byte data(i) (0xFF
// skipped when skipFF and Skip0xFF): attempt(address, byte, tWP, tWC)
// programs once and returns the byte read back; a difference retries with
// longer times, and the last attempt's difference goes to mismatch(i, byte)
// and ends the run. progressOnSkip: gauge, pump and cancel also after
// skipped bytes.
template <class Data, class Attempt, class Mismatch>
RunEnd ProgramIndexes(Session& s, uint32_t count, uint32_t base, bool skipFF, bool progressOnSkip, const Retry& retry,
                      Data data, Attempt attempt, Mismatch mismatch) {
  return RunEndOf(frame::ProgramUnits(
      s, count, base, skipFF, progressOnSkip, retry, [&data](uint32_t i) { return static_cast<uint8_t>(data(i)); },
      [&attempt](uint32_t address, uint8_t d, int32_t p, int32_t w) {
        return static_cast<uint8_t>(attempt(address, d, p, w));
      },
      mismatch));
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
    Wait(s, tCfiBlip);
    Ctl(s, kC1, false);
    Wait(s, tOEcfi);
    CfiOf(s).CfiData[e] = hw::ReadDataByte(s.hw);
  }
  CfiOf(s).CfiValid = CfiOf(s).CfiData[0x10] == 'Q' && CfiOf(s).CfiData[0x11] == 'R' && CfiOf(s).CfiData[0x12] == 'Y';
}

// The verify of the EPROM (eprom = true) or the generic verify.
void VerifyRun(Session& s, bool eprom);

}  // namespace tilvar::parallel
