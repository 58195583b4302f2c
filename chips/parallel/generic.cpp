#include "chips/parallel/generic.h"

#include "chips/parallel/parallel_common.h"

namespace tilvar {

using namespace parallel;

void GenericRead(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.BufferOffset != 0 && OffsetOutsideChip(s)) return;
  ClearBuf(s, 1);
  if (b.BufferOffset != 0) ConfirmOffset(s);
  Wait(s, 100);
  // From the offset to the chip's end, into the buffer from index 0: never
  // past the chip (the address would wrap) nor past the buffer.
  const uint32_t first = b.BufferOffset;
  const uint32_t count = b.FullDeviceSize - first;
  SetProcessGauge(s, "Odczyt...   ", static_cast<int>(count), GaugeColour::Black);
  hw::PowerUp(s.hw);
  Ctl(s, kC3, !s.profile.Epr64Mode);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  bool cancelled = false;
  for (uint32_t i = 0; i < count; ++i) {
    hw::ShiftAddress(s.hw, AdapterAddress(s, first + i));
    Ctl(s, kC1, true);
    Wait(s, 1);
    Ctl(s, kC1, false);
    Wait(s, 2);
    b.Set(i, hw::ReadDataByte(s.hw));
    SetGauge(s, static_cast<int>(i));
    if (Pump(s)) {
      cancelled = true;
      break;
    }
  }
  hw::PowerDown(s.hw);
  if (cancelled) {
    Message(s, "Anulowano odczyt ", kError);
  } else {
    Message(s, "Odczytano OK", kPlain);
    ShowReadTitle(s);
    b.DataLength = b.FullDeviceSize;
  }
  b.DeviceSize = b.FullDeviceSize;
}

void GenericVerify(Session& s) { VerifyRun(s, false); }

void GenericBlankCheck(Session& s) {
  ChipBuffer& b = s.buf;
  SetProcessGauge(s, "Test czy układ pusty    ", static_cast<int>(b.DeviceSize), GaugeColour::White);
  hw::PowerUp(s.hw);
  Ctl(s, kC3, !s.profile.Epr64Mode);
  bool blank = true;
  for (uint32_t i = 0; i < b.DeviceSize; ++i) {
    hw::ShiftAddress(s.hw, AdapterAddress(s, i));
    Ctl(s, kC1, true);
    Wait(s, 2);
    Ctl(s, kC1, false);
    Wait(s, 2);
    if (hw::ReadDataByte(s.hw) != 0xFF) {
      Message(s, Format("Układ zapisany ($%.6X)     ", i), kError);
      blank = false;
      break;
    }
    SetGauge(s, static_cast<int>(i));
    if (Pump(s)) {
      Message(s, "Anulowano test układu     ", kError);
      blank = false;
      break;
    }
  }
  if (blank) Message(s, "układ pusty    ", kSuccess);
  hw::PowerDown(s.hw);
}

namespace parallel {

void VerifyRun(Session& s, bool eprom) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  if (!s.VerifyAfterProgram && b.BufferOffset != 0) {
    if (OffsetOutsideChip(s)) return;
    ConfirmOffset(s);
  }
  hw::PowerUp(s.hw);
  const bool epr64 = s.profile.Epr64Mode;
  if (eprom) {
    Ctl(s, kC3, false);
    Wait(s, 1000);
  } else {
    Ctl(s, kC3, !epr64);
    Wait(s, 500);
  }
  if (b.DataLength >= b.DeviceSize) b.DataLength = b.DeviceSize - 1;
  SetProcessGauge(s, "Weryfikacja...", static_cast<int>(b.DataLength) - 1, GaugeColour::Green);
  s.OperationFailed = 0;
  if (!eprom) {
    hw::ShiftAddress(s.hw, 0xFFFFFF);
    Ctl(s, kC1, false);
  }
  const uint32_t offset = b.BufferOffset;
  for (uint64_t i = 0; i <= b.DataLength; ++i) {
    const uint32_t address = AdapterAddress(s, static_cast<uint32_t>(offset + i));
    const uint8_t want = b.Get(i);
    uint8_t got = 0;
    for (int read = 1;; ++read) {
      hw::ShiftAddress(s.hw, address);
      if (eprom) {
        if (epr64) {
          Ctl(s, kC3, false);
        } else {
          Ctl(s, kC3, true);
          Wait(s, 8);
        }
        got = hw::ReadDataByte(s.hw);
        Ctl(s, kC3, false);
        Wait(s, 5);
      } else {
        Ctl(s, kC1, true);
        Wait(s, 1);
        Ctl(s, kC1, false);
        Wait(s, 2);
        got = hw::ReadDataByte(s.hw);
      }
      if (got == want) break;
      if (read == 5) {
        ReportMismatch(s, static_cast<uint32_t>(i), 0, got);
        s.OperationFailed = 1;
        break;
      }
    }
    if (s.OperationFailed) break;
    SetGauge(s, static_cast<int>(i));
    if (Pump(s)) {
      Message(s, "Anulowano wykonanie ", kError);
      s.OperationFailed = 1;
      break;
    }
  }
  if (!s.OperationFailed && !s.VerifyAfterProgram) Message(s, "Weryfikacja OK  ", kSuccess);
  s.VerifyAfterProgram = true;
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
}

}  // namespace parallel

}  // namespace tilvar
