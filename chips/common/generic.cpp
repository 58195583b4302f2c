#include "chips/common/generic.h"

#include "chips/common/parallel_common.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

void GenericRead(Session& s) {
  ReadRun(
      s, {100, T("Odczyt...   "), false, false, T("Anulowano odczyt "), T("Odczytano OK")},
      [&s] {
        Ctl(s, kC3, !s.profile.Epr64Mode);
        hw::ShiftAddress(s.hw, 0xFFFFFF);
      },
      [&s](uint32_t address) { return GenericReadByte(s, AdapterAddress(s, address)); }, [] {});
}

void GenericVerify(Session& s) { VerifyRun(s, false); }

uint32_t OpenProgramRun(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return 0;
  if (b.BufferOffset != 0 && !ConfirmOffset(s)) return 0;
  const uint32_t count = RunCount(b);
  if (count != 0) SetProcessGauge(s, T("Programowanie..."), static_cast<int>(count - 1), GaugeColour::Red);
  return count;
}

bool CancelledAt(Session& s, uint32_t position, const char* cancelText) {
  SetGauge(s, static_cast<int>(position));
  if (!Pump(s)) return false;
  Message(s, cancelText ? cancelText : T("Anulowano wykonanie "), kError);
  s.OperationFailed = 1;
  return true;
}

void GenericVerifyAfterProgram(Session& s) {
  if (!s.OperationFailed) {
    s.VerifyAfterProgram = true;
    GenericVerify(s);
  }
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

void GenericBlankCheck(Session& s) {
  ChipBuffer& b = s.buf;
  SetProcessGauge(s, T("Test czy układ pusty    "), static_cast<int>(b.DeviceSize), GaugeColour::White);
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
      Message(s, Format(T("Układ zapisany ($%.6X)     "), i), kError);
      blank = false;
      break;
    }
    SetGauge(s, static_cast<int>(i));
    if (Pump(s)) {
      Message(s, T("Anulowano test układu     "), kError);
      blank = false;
      break;
    }
  }
  hw::PowerDown(s.hw);
  if (blank) Message(s, T("układ pusty    "), kSuccess);
}

namespace parallel {

void FinishProgram(Session& s, RunEnd end, uint32_t saved, void (*verify)(Session&)) {
  if (end == RunEnd::Done) {
    s.VerifyAfterProgram = true;
    verify(s);
  }
  s.buf.DataLength = saved;
  hw::PowerDown(s.hw);
  if (end == RunEnd::Done && !s.OperationFailed) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

uint8_t EpromReadByte(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address);
  if (s.profile.Epr64Mode) {
    Ctl(s, kC3, false);
  } else {
    Ctl(s, kC3, true);
    Wait(s, 8);
  }
  const uint8_t got = hw::ReadDataByte(s.hw);
  Ctl(s, kC3, false);
  Wait(s, 5);
  return got;
}

uint8_t GenericReadByte(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address);
  Ctl(s, kC1, true);
  Wait(s, 1);
  Ctl(s, kC1, false);
  Wait(s, 2);
  return hw::ReadDataByte(s.hw);
}

void VerifyRun(Session& s, bool eprom) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  if (!s.VerifyAfterProgram && b.BufferOffset != 0 && !ConfirmOffset(s)) return;
  hw::PowerUp(s.hw);
  const bool epr64 = s.profile.Epr64Mode;
  if (eprom) {
    Ctl(s, kC3, false);
    Wait(s, 1000);
  } else {
    Ctl(s, kC3, !epr64);
    Wait(s, 500);
  }
  const uint64_t last = uint64_t{RunCount(b)} - 1;
  SetProcessGauge(s, T("Weryfikacja..."), static_cast<int>(last) - 1, GaugeColour::Green);
  s.OperationFailed = 0;
  if (!eprom) {
    hw::ShiftAddress(s.hw, 0xFFFFFF);
    Ctl(s, kC1, false);
  }
  const uint32_t offset = b.BufferOffset;
  CheckBytes(
      s, last, [&b](uint64_t i) { return b.Get(i); },
      [&](uint64_t i) {
        const uint32_t address = AdapterAddress(s, static_cast<uint32_t>(offset + i));
        return eprom ? EpromReadByte(s, address) : GenericReadByte(s, address);
      },
      [&s, offset](uint64_t i, uint8_t got) { ReportMismatch(s, static_cast<uint32_t>(i), offset, got); });
  const bool say = !s.OperationFailed && !s.VerifyAfterProgram;
  s.VerifyAfterProgram = true;
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  if (say) Message(s, T("Weryfikacja OK  "), kSuccess);
}

}  // namespace parallel

}  // namespace tilvar
