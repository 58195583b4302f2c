#include "chips/common/generic.h"

#include "chips/common/parallel_common.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

void GenericRead(Session& s) {
  ReadRun(
      s, {tReadSettle, T("Odczyt...   "), false, false, T("Anulowano odczyt "), T("Odczytano OK")},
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
  return frame::Cancelled(s, position, cancelText);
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
  frame::BlankCheck(
      s, {.caption = T("Test czy układ pusty    "), .blank = T("układ pusty    "), .cancelled = T("Anulowano test układu     ")},
      [&s] {
        hw::PowerUp(s.hw);
        Ctl(s, kC3, !s.profile.Epr64Mode);
      },
      [&s](uint32_t i) {
        hw::ShiftAddress(s.hw, AdapterAddress(s, i));
        Ctl(s, kC1, true);
        Wait(s, tBlankBlip);
        Ctl(s, kC1, false);
        Wait(s, tOEblank);
        return hw::ReadDataByte(s.hw);
      },
      [&s](uint32_t i, uint32_t) { Message(s, Format(T("Układ zapisany ($%.6X)     "), i), kError); }, [] {});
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
    Wait(s, tCE);
  }
  const uint8_t got = hw::ReadDataByte(s.hw);
  Ctl(s, kC3, false);
  Wait(s, tDF);
  return got;
}

uint8_t GenericReadByte(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address);
  Ctl(s, kC1, true);
  Wait(s, tBusBlip);
  Ctl(s, kC1, false);
  Wait(s, tOE);
  return hw::ReadDataByte(s.hw);
}

void VerifyRun(Session& s, bool eprom) {
  if (s.buf.FullDeviceSize == 0) return;
  frame::Verify(
      s, {.caption = T("Weryfikacja..."), .tries = kVerifyReads, .fromOffset = true},
      [&s, eprom] {
        hw::PowerUp(s.hw);
        if (eprom) {
          Ctl(s, kC3, false);
          Wait(s, tPowerUpEpromVerify);
          return;
        }
        Ctl(s, kC3, !s.profile.Epr64Mode);
        Wait(s, tPowerUpVerify);
        hw::ShiftAddress(s.hw, 0xFFFFFF);
        Ctl(s, kC1, false);
      },
      [&s, eprom](uint32_t u) {
        const uint32_t address = AdapterAddress(s, u);
        return eprom ? EpromReadByte(s, address) : GenericReadByte(s, address);
      },
      [] {});
}

}  // namespace parallel

}  // namespace tilvar
