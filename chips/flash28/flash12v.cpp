#include "chips/flash28/flash12v.h"
#include "chips/flash28/flash28_chips.h"
#include "chips/flash28/flash28_state.h"

#include "chips/common/show_id.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/shutdown.h"
#include "chips/common/wire.h"
#include "chips/flash28/flash28_timing.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace flash28_timing;

namespace {

void Strobe(Session& s, bool on) { Ctl(s, kC3, on); }
// Control bit 0 cleared switches 12 V onto Vpp.
void Vpp(Session& s, bool on) { Ctl(s, kC0, !on); }
void Pulse(Session& s, Ticks width) { hw::StrobePulse(s.hw, width.count); }
// A command byte on the bus, strobed.
void Command(Session& s, uint8_t command, Ticks before, Ticks width) {
  PutData(s, command);
  Wait(s, before);
  Pulse(s, width);
}

// The two writes of an erase command (0x20 0x20 the quick-pulse erase, 0x30
// 0x30 the self-timed one), from bus mode with /WE high.
void EraseCommand(Session& s, uint8_t command) {
  BusMode(s);
  Strobe(s, false);
  Wait(s, tAS);
  Command(s, command, tDSerase, tWPcmd);
  Wait(s, tWPH);
  Command(s, command, tDS, tWPcmd);
}

// The own verify pass that closes the 28F, Am28FxxxA and MX28F program runs
// (the chip still powered): one read per index against the buffer.
void OwnVerify(Session& s) {
  const frame::VerifyPlan plan{.caption = T("Weryfikacja..."),
                               .fromOffset = true,
                               .sayOkInProgramRun = true,
                               .ok = T("Weryfikacja OK    ")};
  frame::Verify(
      s, plan, [&s] { Strobe(s, false); },
      [&s](uint32_t a) {
        hw::ShiftAddress(s.hw, a);
        return hw::ReadDataByte(s.hw);
      },
      [] {});
}

// One byte written after its command (0x40 quick-pulse, 0x50 embedded): the
// program time w, for the quick-pulse parts ended by 0xC0 program verify and
// another w, then the read-back.
uint8_t WriteAttempt(Session& s, uint8_t command, bool programVerify, uint32_t a, uint8_t d, Ticks p, Ticks w) {
  Strobe(s, false);
  hw::ShiftAddress(s.hw, a);
  BusMode(s);
  Wait(s, tAS);
  Command(s, command, tDS, p);
  Wait(s, tWPHprog);
  PutData(s, d);
  Pulse(s, p);
  Wait(s, w);
  if (programVerify) {
    Command(s, 0xC0, tDSverify, p);
    Wait(s, w);
  }
  PutData(s, 0);
  SerialMode(s);
  Wait(s, flash28_timing::tOE);
  return hw::ReadDataByte(s.hw);
}
// The quick-pulse attempt as the program loops take it.
auto QuickPulseAttempt(Session& s) {
  return [&s](uint32_t a, uint8_t d, int32_t p, int32_t w) { return WriteAttempt(s, 0x40, true, a, d, Ticks{p}, Ticks{w}); };
}

constexpr Retry kQuickPulseRetry{kProgramAttempts, 0, tRetryStep.count, kNoLimit};

void OpenVpp(Session& s) {
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0);
  Vpp(s, true);
  Wait(s, tVPS);
}

// Every chip address from 0 to 0x00 before the erase pulses, so no cell is
// over-erased. It is no program run: no offset question, the loaded length
// stays. False when cancelled.
bool PreProgram(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Kasowanie #1 (ustaw 0x00)    "), static_cast<int>(size) - 1, GaugeColour::White);
  OpenVpp(s);
  const RunEnd end = ProgramIndexes(
      s, size, 0, false, true, kQuickPulseRetry, [](uint32_t) { return uint8_t{0}; }, QuickPulseAttempt(s),
      [&s](uint32_t i, uint8_t r) { AbortWithMessage(s, MismatchText(i, r, 0x00)); });
  Vpp(s, false);
  return end != RunEnd::Cancelled;
}

// After a program loop: the own verify unless it failed or was cancelled
// (it powers down, then says so), else the power-down; the loaded length back.
void CloseProgramRun(Session& s, RunEnd end, uint32_t saved) {
  if (end == RunEnd::Done) {
    s.VerifyAfterProgram = true;
    OwnVerify(s);
  } else {
    hw::PowerDown(s.hw);
  }
  s.buf.DataLength = saved;
}

void QuickPulseProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenVpp(s);
  const RunEnd end = ProgramLoop(s, kQuickPulseRetry, QuickPulseAttempt(s));
  if (end != RunEnd::Mismatch) Vpp(s, false);
  CloseProgramRun(s, end, saved);
}

void EmbeddedProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenVpp(s);
  // The chip times its own program pulses: a fixed strobe, a wait from tWHWH1 up.
  const Retry retry{kProgramAttempts, 0, tRetryStep.count, kNoLimit, tWPembedded.count, tWHWH1embedded.count};
  const RunEnd end = ProgramLoop(s, retry, [&s](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    return WriteAttempt(s, 0x50, false, a, d, Ticks{p}, Ticks{w});
  });
  if (end != RunEnd::Mismatch) {
    Vpp(s, false);
    Wait(s, tVPHembedded);
  }
  CloseProgramRun(s, end, saved);
}

// The erase's own Cancel: its text, OperationFailed.
bool EraseCancelled(Session& s, uint32_t position) {
  if (!frame::Stopped(s, position)) return false;
  Message(s, T("Anulowano zadanie "), kError);
  s.OperationFailed = 1;
  return true;
}

// Pulses and erase verify until every address (every 20th with QuickErase)
// reads 0xFF; the pulse count runs over the whole erase.
void QuickPulseErase(Session& s) {
  if (!s.profile.QuickErase) {
    const bool done = PreProgram(s);
    if (!done || s.CancelRequested) {
      Message(s, T("Anulowano zadanie "), kError);
      s.OperationFailed = 1;
      hw::PowerDown(s.hw);
      return;
    }
  }
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Kasowanie i weryfikacja...   "), static_cast<int>(size), GaugeColour::White);
  s.ui.ProcessMessages();
  OpenVpp(s);
  const uint32_t step = s.profile.QuickErase ? kQuickEraseStep : 1;
  uint32_t a = 0;
  int k = 1;
  bool pulse = true;
  bool erased = false;
  for (;;) {
    if (pulse) {
      EraseCommand(s, 0x20);
      Wait(s, tWHWH2);
    }
    BusMode(s);
    Command(s, 0xA0, tDS, tWPcmd);
    Wait(s, tWHGL);
    PutData(s, 0);
    SerialMode(s);
    Wait(s, tOEerase);
    const uint8_t r = hw::ReadDataByte(s.hw);
    if (r == 0xFF) {
      a += step;
      hw::ShiftAddress(s.hw, a);
      if (EraseCancelled(s, a)) break;
      // The chip's last address is size - 1: past it the address wraps.
      if (a < size) {
        pulse = false;
        continue;
      }
      erased = true;
      break;
    }
    if (k > kMaxErasePulses) {
      s.OperationFailed = 1;
      AbortWithMessage(s, T("Błąd kasowania    "));
      return;
    }
    // The gauge stays at the address that still reads other than 0xFF.
    if (EraseCancelled(s, a)) break;
    ++k;
    pulse = true;
  }
  Vpp(s, false);
  hw::PowerDown(s.hw);
  if (erased) Message(s, T("Kasowanie OK   "), kSuccess);
}

// Polls DQ7 every tPoll up to `polls` times after a self-timed chip erase. A
// time-out is an error: the chip is not erased. True when the chip finished
// (its message is the caller's, after the power-down).
bool PollDq7(Session& s, int polls, Ticks settle, bool showBeforeRead, const char* timeout) {
  for (int k = 0; k < polls; ++k) {
    if (frame::Cancelled(s, static_cast<uint32_t>(k))) return false;
    Wait(s, tPoll);
    if (showBeforeRead) s.ui.SetPeakText(Peak::Loop, Format(T(" %.1f sek"), k * 0.01));
    SerialMode(s);
    Wait(s, settle);
    const uint8_t b = hw::ReadDataByte(s.hw);
    BusMode(s);
    Wait(s, settle);
    if (b & 0x80) return true;
    if (!showBeforeRead) s.ui.SetPeakText(Peak::Loop, Format(T(" %.1f sek"), k * 0.01));
  }
  s.OperationFailed = 1;
  Message(s, timeout, kError);
  return false;
}

void EmbeddedErase(Session& s) {
  SetProcessGauge(s, T("Czas kasowania układu 20 sek  "), kEmbeddedErasePolls, GaugeColour::Red);
  hw::PowerUp(s.hw);
  Vpp(s, true);
  Wait(s, tVPSerase);
  EraseCommand(s, 0x30);
  Wait(s, tEraseStart);
  BusMode(s);
  const bool erased = PollDq7(s, kEmbeddedErasePolls, tPollOE, false, T("Błąd (zły czas kasowania) "));
  Vpp(s, false);
  hw::PowerDown(s.hw);
  if (erased) Message(s, T("Skasowano układ-kontrola DQ7"), kSuccess);
}

}  // namespace

// ---------------------------------------------------------------------------
// Selection

void SelectFlash28(Session& s, const MenuItem& item, void (*own)(Session&, const Flash28Chip&)) {
  SelectionFrame(s, item, [&item, own](Session& s) {
    const Flash28Chip* r = Flash28Record(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    SetBufferSize(s, chip.size);
    DeviceProfile& p = s.profile;
    p.ChipPackage = chip.package;
    if (own) own(s, *r);
    p.DeviceType = r->type;
    p.ProgramPulseTicks = chip.programPulse.count;
    p.WriteCycleTicks = chip.writeCycle.count;
    p.Epr64Mode = true;
    return chip.dipPattern;
  });
}

void M28F_Click(Session& s, const MenuItem& item) {
  SelectFlash28(s, item, [](Session& s, const Flash28Chip& r) {
    Flash28Of(s).EmbeddedMode = r.embedded;
    // The embedded erase pre-programs by itself: no quick variant.
    Flash28Of(s).cb28FastErase_enabled = !r.embedded;
  });
}

void MX28F20001Click(Session& s, const MenuItem& item) { SelectFlash28(s, item, nullptr); }

void SST28xF040A1Click(Session& s, const MenuItem& item) { SelectFlash28(s, item, nullptr); }

void cb28FastEraseClick(Session& s, bool checked) {
  s.controls.cb28FastErase = checked;
  s.profile.QuickErase = checked;
}

// ---------------------------------------------------------------------------
// DeviceType 3

void Flash28Program(Session& s) {
  if (Flash28Of(s).EmbeddedMode) {
    EmbeddedProgram(s);
  } else {
    QuickPulseProgram(s);
  }
}

void Flash28Erase(Session& s) {
  if (Flash28Of(s).EmbeddedMode) {
    EmbeddedErase(s);
  } else {
    QuickPulseErase(s);
  }
}

void Flash28Id(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  Vpp(s, true);
  Wait(s, tVPSid);
  // 0x90, then the identifier byte at address.
  const auto idRead = [&s](uint32_t address, Ticks recovery, Ticks shiftWait) {
    hw::WriteDataByte(s.hw, 0x90, tIdData.count);
    Wait(s, tIdDS);
    Pulse(s, tIdWP);
    Wait(s, recovery);
    hw::ShiftOut(s.hw, address, shiftWait.count);
    Wait(s, tIdOE);
    SerialMode(s);
    return hw::ReadDataByte(s.hw);
  };
  const uint8_t m = idRead(0, tIdRecMaker, kNoWait);
  const uint8_t d = idRead(1, tIdRecDevice, tIdShift);
  CaptureCfi(s, 0x10, 1);
  Vpp(s, false);
  Wait(s, tVPH);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

// ---------------------------------------------------------------------------
// DeviceType 31

void Mx28Program(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenVpp(s);
  const RunEnd end = ProgramLoop(
      s, {kProgramAttempts, 0, 0, kNoLimit},
      [&s](uint32_t a, uint8_t d, int32_t, int32_t) {
        Strobe(s, false);
        hw::ShiftAddress(s.hw, a);
        BusMode(s);
        Wait(s, tMxAS);
        Command(s, 0x40, tMxDS, tMxWP);
        Wait(s, tMxWPH);
        PutData(s, d);
        Pulse(s, tMxWP);
        Wait(s, tMxProgram);
        PutData(s, 0);
        SerialMode(s);
        Wait(s, tMxOE);
        return hw::ReadDataByte(s.hw);
      },
      false);
  if (end != RunEnd::Mismatch) {
    BusMode(s);
    Command(s, 0x00, tMxReadDS, tMxReadWP);
    Wait(s, tMxReadRec);
    Vpp(s, false);
    Wait(s, tVPHembedded);
  }
  CloseProgramRun(s, end, saved);
}

void Mx28Erase(Session& s) {
  SetProcessGauge(s, T("Kasowanie, sprawdź DQ7"), static_cast<int>(s.buf.DeviceSize), GaugeColour::White);
  OpenVpp(s);
  BusMode(s);
  Wait(s, tMxEraseAS);
  Command(s, 0x30, tMxEraseDS, tMxEraseWP);
  Wait(s, tMxEraseWPH);
  Command(s, 0x30, tMxEraseDS, tMxEraseWP);
  Wait(s, tMxEraseStart);
  const bool erased = PollDq7(s, kMxErasePolls, tMxPollOE, true, T("Błąd !!!   "));
  Vpp(s, false);
  Wait(s, tVPH);
  hw::PowerDown(s.hw);
  if (erased) Message(s, T("Skasowano układ-kontrola DQ7     "), kSuccess);
}

// ---------------------------------------------------------------------------
// DeviceType 25, 26

namespace {

constexpr uint32_t kUnprotect[] = {0x1823, 0x1820, 0x1822, 0x0418, 0x041B, 0x0419, 0x041A};

// Seven read cycles: each address shifted with the outputs on, then bus mode
// for one read cycle's time.
void Unprotect(Session& s, Ticks cycle) {
  for (uint32_t a : kUnprotect) {
    SerialMode(s);
    hw::ShiftOut(s.hw, a, tUnprotectShift.count);
    Wait(s, tUnprotectOE);
    BusMode(s);
    Wait(s, cycle);
  }
}

// The erase runs' opening: supply, the address register cleared, the seven
// unprotect reads.
void OpenUnprotected(Session& s) {
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  BusMode(s);
  Wait(s, tPUerase);
  Unprotect(s, tUnprotectRC);
}

// The SST write cycle of a command or data byte: bus mode (wait), data,
// settle, /WE for p, then w.
void SstCycle(Session& s, uint8_t d, Ticks wait, Ticks settle, Ticks p, Ticks w) {
  hw::WriteDataByte(s.hw, d, wait.count);
  Wait(s, settle);
  Strobe(s, true);
  Wait(s, p);
  Strobe(s, false);
  Wait(s, w);
}

Ticks SelectedWP(const Session& s) { return Ticks{s.profile.ProgramPulseTicks}; }
Ticks SelectedWC(const Session& s) { return Ticks{s.profile.WriteCycleTicks}; }

// A command alone (the chip erase's and the ID's): at the address shifted
// last, with the selection's tWP and tWC.
void SstCommand(Session& s, uint8_t command) { SstCycle(s, command, kNoWait, tSstDSwe, SelectedWP(s), SelectedWC(s)); }

}  // namespace

void Sst28Program(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  Strobe(s, false);
  BusMode(s);
  Strobe(s, false);
  Wait(s, tPU);
  Unprotect(s, SelectedWC(s));
  Wait(s, tUnprotected);
  s.OperationFailed = 0;
  const int32_t twp = s.profile.ProgramPulseTicks;
  const Retry retry{kSstAttempts, tSstRetry.count, tSstRetry.count, kNoLimit};
  const RunEnd end = ProgramLoop(s, retry, [&s, twp](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    if (p != twp) Wait(s, tSstRetry);  // a retry
    hw::ShiftOut(s.hw, a, kNoWait.count);
    Wait(s, tSstAS);
    hw::WriteDataByte(s.hw, 0x10, tSstDS.count);
    Wait(s, tSstDSwe);
    Pulse(s, Ticks{p});
    Wait(s, Ticks{w});
    SstCycle(s, d, tSstDS, kNoWait, Ticks{p}, Ticks{w});
    Wait(s, tSstOE);
    PutData(s, 0);
    SerialMode(s);
    return hw::ReadDataByte(s.hw);
  });
  FinishProgram(s, end, saved);
}

void Sst28ChipErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie.. "), kSstEraseWaits, GaugeColour::Red);
  OpenUnprotected(s);
  hw::ShiftOut(s.hw, 0, kNoWait.count);
  Wait(s, tSstAS);
  for (int n = 0; n < 2; ++n) SstCommand(s, 0x30);
  bool cancelled = false;
  for (int k = 0; k < kSstEraseWaits && !cancelled; ++k) {
    cancelled = frame::Cancelled(s, static_cast<uint32_t>(k));
    if (!cancelled) Wait(s, tSstErase);
  }
  hw::PowerDown(s.hw);
  SerialShutdown(s.hw);
  if (!cancelled) Message(s, T("Kasowanie OK   "), kSuccess);
}

void Sst28SectorErase(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Kasowanie sektora..."), static_cast<int>(size) - 1, GaugeColour::Red);
  OpenUnprotected(s);
  BusMode(s);
  Wait(s, tSstSectorStart);
  const Ticks twp = SelectedWP(s);
  bool cancelled = false;
  for (uint32_t sector = 0; sector + 1 < size && !cancelled; sector += kSstSector) {
    BusMode(s);
    Wait(s, tSstAS);
    hw::WriteDataByte(s.hw, 0x20, kNoWait.count);
    Wait(s, tSstDSwe);
    Pulse(s, twp);
    Wait(s, SelectedWC(s));
    hw::ShiftOut(s.hw, sector, tSstShiftSector.count);
    Wait(s, tSstAS);
    SstCycle(s, 0xD0, tSstDSsector, tSstDSwe, twp, tSE);
    cancelled = frame::Cancelled(s, sector);
  }
  hw::PowerDown(s.hw);
  if (!cancelled) Message(s, T("Sektor skasowany OK       "), kSuccess);
}

void Sst28Id(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  hw::ShiftOut(s.hw, 0, kNoWait.count);
  Wait(s, tSstAS);
  // The ID command, then the code at address.
  const auto idRead = [&s](uint32_t address) {
    SstCommand(s, 0x90);
    Wait(s, tSstIdRec);
    hw::ShiftOut(s.hw, address, kNoWait.count);
    const uint8_t code = hw::ReadDataByte(s.hw);
    BusMode(s);
    Wait(s, tSstIdRec);
    return code;
  };
  const uint8_t m = idRead(0);
  const uint8_t d = idRead(1);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

}  // namespace tilvar
