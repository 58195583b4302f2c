// Small register-level helpers the parallel families share.
#pragma once
#include <cstdint>
#include <string>

#include "core/report.h"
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
// Either sets OperationFailed.
template <class Want, class Read, class Report>
void CheckBytes(Session& s, uint64_t last, Want want, Read read, Report report) {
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
    SetGauge(s, static_cast<int>(i));
    if (Pump(s)) {
      Message(s, T("Anulowano wykonanie "), kError);
      s.OperationFailed = 1;
      return;
    }
  }
}

// The verify of the EPROM (eprom = true) or the generic verify.
void VerifyRun(Session& s, bool eprom);

}  // namespace tilvar::parallel
