#include "chips/eprom/ee_eprom.h"
#include "chips/eprom/eprom.h"
#include "chips/eprom/eprom_timing.h"

#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace eprom_timing;

// ---------------------------------------------------------------- selection

void M27E_Click(Session& s, const MenuItem& item) { SelectEprom(s, item); }
void MX26C10001Click(Session& s, const MenuItem& item) { SelectEprom(s, item); }
void SST37VF_Click(Session& s, const MenuItem& item) { SelectEprom(s, item); }

// ------------------------------------------------------------ jumper erase

const char* JumperEraseBox(DeviceType deviceType) {
  return deviceType == DeviceType::Sst37VF ? T(" 1. Ustaw zworę dla kasowania W27Exxx\n 2. Ustaw Vpe (Vpp)  \n     12.75V dla SST37VFxxx\n")
                          : T(" 1. Ustaw zworę dla kasowania W27Exxx\n 2. Ustaw Vpe (Vpp)  \n     15V dla Winbond\n"
                              "     12.75V dla SST,MXIC26C4000\n");
}

const char* JumperEraseEndBox() { return T(" Ustaw zworę dla kasowania W27Exxx\n Ustaw Vpp 12,75V    "); }

void JumperErase(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t size = b.FullDeviceSize;
  if (size == 0) return;
  const bool sst37 = s.profile.DeviceType == DeviceType::Sst37VF;
  const bool epr64 = s.profile.Epr64Mode;
  s.ui.InfoBox(JumperEraseBox(s.profile.DeviceType));
  SetProcessGauge(s, T("Kasowanie/Kontrola, układ pusty"), static_cast<int>(size - 1), GaugeColour::White);
  bool erased = false;
  bool cancelled = false;
  for (int cycle = 0; cycle < kEraseCycles && !erased && !cancelled; ++cycle) {
    hw::PowerUp(s.hw);
    Ctl(s, kC1, false);
    // The strobe stays released until Vpe, address 0 and 0xFF on the bus are
    // all in place: asserted earlier, the bus switching over would give a
    // program pulse of whatever the data lines held.
    Ctl(s, kC3, false);
    Wait(s, tVPEsetup);
    Ctl(s, kC0, false);
    Wait(s, sst37 ? tVPEsst37 : tVPE);
    hw::ShiftOut(s.hw, 0, tNone.count);
    hw::WriteDataByte(s.hw, 0xFF, tNone.count);
    Wait(s, tEraseSetup);
    // The erase pulse: about 251 ms.
    Ctl(s, kC3, true);
    for (int n = 0; n < kEraseSlices; ++n) Wait(s, tEraseSlice);
    Ctl(s, kC3, false);
    Wait(s, tEraseHold);
    Ctl(s, kC0, true);
    Wait(s, tVPEoff);
    // 0xFF on the data lines would clock the address register on the way
    // to serial mode.
    PutData(s, 0);
    Ctl(s, kC1, false);
    // Read condition: /PGM high on the parts with a separate program pin,
    // /CE low on the others (also the SST37VF, which reads with /PGM high).
    Ctl(s, kC3, !epr64);
    Wait(s, tReadErased);
    bool blank = true;
    for (uint32_t j = 0; j < size; ++j) {
      hw::ShiftAddress(s.hw, AdapterAddress(s, j));
      if (hw::ReadDataByte(s.hw) != 0xFF) {
        blank = false;
        break;
      }
      if (frame::Stopped(s, j)) {
        cancelled = true;
        break;
      }
    }
    erased = blank && !cancelled;
  }
  hw::PowerDown(s.hw);
  // A chip still programmed, or an erase cut short, is a failure.
  if (erased) {
    Message(s, T("Kasowanie OK   "), kSuccess);
  } else {
    Message(s, T("Błąd kasowania    "), kError);
    s.OperationFailed = 1;
  }
  s.ui.InfoBox(JumperEraseEndBox());
}

// ---------------------------------------------------------------- SST37VF

void Sst37Program(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  Ctl(s, kC3, !s.profile.Epr64Mode);
  s.OperationFailed = 0;
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  // One pulse a byte, no read-back: the closing verify judges them.
  ProgramLoop(s, Retry{1, 0, 0, kNoLimit, -1, -1, T("Anulowano...        ")},
              [&s](uint32_t address, uint8_t d, int32_t twp, int32_t twc) {
                hw::ShiftAddress(s.hw, AdapterAddress(s, address));
                hw::WriteDataByte(s.hw, d, tAS.count);
                Wait(s, tDS);
                hw::StrobePulse(s.hw, twp);
                Wait(s, twc);
                return d;
              });
  PutData(s, 0);
  Ctl(s, kC0, true);
  Wait(s, tVPR);
  GenericVerifyAfterProgram(s);
  s.buf.DeviceSize = s.buf.FullDeviceSize;
}

// ------------------------------------------------------------------ MX26C

namespace {

// A command: the byte on the bus and a short strobe.
void CommandCycle(Session& s, uint8_t command, Ticks before, Ticks width) {
  PutData(s, command);
  Wait(s, before);
  hw::StrobePulse(s.hw, width.count);
}

// Back to read mode, then Vpp off.
void Mx26cReadMode(Session& s, Ticks settle) {
  Ctl(s, kC1, true);
  CommandCycle(s, 0x00, tReadCmd, tReadCmd);
  Wait(s, tReadCmdRecover);
  Ctl(s, kC0, true);
  Wait(s, settle);
}

}  // namespace

void Mx26cProgram(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t count = OpenProgramRun(s);
  if (count == 0) return;
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  hw::ShiftAddress(s.hw, 0);
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  s.OperationFailed = 0;
  const uint32_t offset = b.BufferOffset;
  bool cancelled = false;
  for (uint32_t i = 0; i < count && !cancelled; ++i) {
    const uint8_t d = b.Get(i);
    if (d == 0xFF && s.profile.Skip0xFF) continue;
    const uint32_t address = AdapterAddress(s, offset + i);
    for (int attempt = 1;; ++attempt) {
      hw::ShiftAddress(s.hw, address);
      Ctl(s, kC1, true);
      Wait(s, tCmdSetup);
      CommandCycle(s, 0x40, tCmdSetup, tCmdPulse);
      Wait(s, tCmdGap);
      CommandCycle(s, d, tNone, tCmdPulse);
      Wait(s, tProgram26);
      CommandCycle(s, 0xC0, tCmdSetup, tCmdPulse);
      Wait(s, tVerifyCmd);
      PutData(s, 0);
      Ctl(s, kC1, false);
      Wait(s, tOE26);
      if (hw::ReadDataByte(s.hw) == d) {
        NotePeak(s, Peak::Loop, attempt);
        break;
      }
      if (attempt == kProgram26Attempts) {
        const uint8_t got = hw::ReadDataByte(s.hw);
        Mx26cReadMode(s, tVPR26);
        ReportMismatch(s, i, offset, got);
        s.OperationFailed = 1;
        hw::PowerDown(s.hw);
        b.DeviceSize = b.FullDeviceSize;
        return;
      }
    }
    if (CancelledAt(s, i)) cancelled = true;
  }
  Mx26cReadMode(s, tVPR26);
  if (!cancelled) {
    SetProcessGauge(s, T("Weryfikacja..."), static_cast<int>(count - 1), GaugeColour::Green);
    bool same = true;
    for (uint32_t i = 0; i < count && same; ++i) {
      hw::ShiftAddress(s.hw, AdapterAddress(s, offset + i));
      if (hw::ReadDataByte(s.hw) != b.Get(i)) {
        Message(s, Format(T("Błąd w $%6x  "), offset + i), kError);
        s.OperationFailed = 1;
        same = false;
        break;
      }
      if (CancelledAt(s, i)) same = false;
    }
  }
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  // Shown once the board is off: the user may take the chip out.
  if (!cancelled && !s.OperationFailed) Message(s, T("Weryfikacja OK    "), kSuccess);
}

void Mx26cErase(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  if (b.BufferOffset != 0 && !ConfirmOffset(s)) return;
  const uint32_t size = b.FullDeviceSize;
  SetProcessGauge(s, T("Kasowanie - Weryfikacja   "), static_cast<int>(size), GaugeColour::White);
  s.ui.ProcessMessages();
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  hw::ShiftAddress(s.hw, 0);
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  s.OperationFailed = 0;
  enum class End { Erased, Failed, Cancelled } end = End::Failed;
  uint32_t a = 0;
  int pulses = 0;   // extra pulses: kept while the address advances
  for (bool pulse = true; pulse;) {
    Ctl(s, kC1, true);
    Wait(s, tEraseBus);
    CommandCycle(s, 0x20, tEraseCmdSetup, tEraseCmdPulse);
    Wait(s, tEraseCmdGap);
    CommandCycle(s, 0x20, tEraseCmdSetup, tEraseCmdPulse);
    for (int n = 0; n < kErase26Slices; ++n) Wait(s, tErase26Slice);
    pulse = false;
    // Erase verify from the failing address on; the last address is the
    // chip's last byte.
    while (a < size) {
      CommandCycle(s, 0xA0, tCmdSetup, tCmdPulse);
      Wait(s, tEraseVerifyCmd);
      PutData(s, 0);
      Ctl(s, kC1, false);
      Wait(s, tOEerase);
      if (hw::ReadDataByte(s.hw) != 0xFF) {
        if (pulses > kErase26Pulses) {
          end = End::Failed;
          break;
        }
        ++pulses;
        pulse = true;
        break;
      }
      ++a;
      hw::ShiftAddress(s.hw, a);
      Ctl(s, kC1, true);
      if (frame::Stopped(s, a)) {
        end = End::Cancelled;
        a = size + 1;
        break;
      }
    }
    if (a == size) end = End::Erased;
  }
  Mx26cReadMode(s, tVPR26erase);
  NotePeak(s, Peak::Loop, pulses + 1);
  hw::PowerDown(s.hw);
  switch (end) {
    case End::Erased: Message(s, T("Kasowanie OK   "), kSuccess); break;
    case End::Cancelled:
      Message(s, T("Anulowano !!!     "), kError);
      s.OperationFailed = 1;
      break;
    case End::Failed:
      AbortWithMessage(s, T("Błąd kasowania    "));
      s.OperationFailed = 1;
      break;
  }
  b.DeviceSize = b.FullDeviceSize;
}

}  // namespace tilvar
