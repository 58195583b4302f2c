#include "chips/flash28/flash12v.h"
#include "chips/flash28/flash28_chips.h"
#include "chips/flash28/flash28_state.h"

#include "chips/common/show_id.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "chips/common/shutdown.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

namespace {

void Strobe(Session& s, bool on) { Ctl(s, kC3, on); }
// Control bit 0 cleared switches 12 V onto Vpp.
void Vpp(Session& s, bool on) { Ctl(s, kC0, !on); }
// A command byte on the bus, strobed.
void Command(Session& s, uint8_t command, int32_t before, int32_t width) {
  PutData(s, command);
  Wait(s, before);
  hw::StrobePulse(s.hw, width);
}

const char* Cancelled() { return T("Anulowano wykonanie "); }

// The two writes of an erase command (0x20 0x20 the quick-pulse erase, 0x30
// 0x30 the self-timed one), from bus mode with /WE high.
void EraseCommand(Session& s, uint8_t command) {
  BusMode(s);
  Strobe(s, false);
  Wait(s, 5);
  Command(s, command, 5, 8);
  Wait(s, 5);
  Command(s, command, 10, 8);
}

// The own verify pass of the 28F, Am28FxxxA and MX28F program runs: one read
// per index against the buffer; progress, messages and Cancel per byte. True
// when every byte matched.
bool VerifyPass(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Weryfikacja..."), static_cast<int>(count) - 1, GaugeColour::Green);
  Strobe(s, false);
  for (uint32_t i = 0; i < count; ++i) {
    hw::ShiftAddress(s.hw, b.BufferOffset + i);
    const uint8_t r = hw::ReadDataByte(s.hw);
    if (r != b[i]) {
      ReportMismatch(s, i, b.BufferOffset, r);
      s.OperationFailed = 1;
      return false;
    }
    if (CancelledAt(s, i)) return false;
  }
  return true;
}

// One byte written after its command (0x40 quick-pulse, 0x50 embedded): the
// program time w, for the quick-pulse parts ended by 0xC0 program verify and
// another w, then the read-back.
uint8_t WriteAttempt(Session& s, uint8_t command, bool programVerify, uint32_t a, uint8_t d, int32_t p, int32_t w) {
  Strobe(s, false);
  hw::ShiftAddress(s.hw, a);
  BusMode(s);
  Wait(s, 5);
  Command(s, command, 10, p);
  Wait(s, 10);
  PutData(s, d);
  hw::StrobePulse(s.hw, p);
  Wait(s, w);
  if (programVerify) {
    Command(s, 0xC0, 15, p);
    Wait(s, w);
  }
  PutData(s, 0);
  SerialMode(s);
  Wait(s, 10);
  return hw::ReadDataByte(s.hw);
}
uint8_t QuickPulseAttempt(Session& s, uint32_t a, uint8_t d, int32_t p, int32_t w) {
  return WriteAttempt(s, 0x40, true, a, d, p, w);
}

constexpr Retry kQuickPulseRetry{26, 0, 20, kNoLimit};

void OpenVpp(Session& s) {
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0);
  Vpp(s, true);
  Wait(s, 1000);
}

// Every chip address from 0 to 0x00 before the erase pulses, so no cell is
// over-erased. It is no program run: no offset question, the loaded length
// stays. False when cancelled.
bool PreProgram(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Kasowanie #1 (ustaw 0x00)    "), static_cast<int>(size) - 1, GaugeColour::White);
  OpenVpp(s);
  const RunEnd end = ProgramIndexes(
      s, size, 0, false, true, kQuickPulseRetry, [](uint32_t) { return uint8_t{0}; },
      [&s](uint32_t a, uint8_t d, int32_t p, int32_t w) { return QuickPulseAttempt(s, a, d, p, w); },
      [&s](uint32_t i, uint8_t r) { AbortWithMessage(s, MismatchText(i, r, 0x00)); });
  Vpp(s, false);
  return end != RunEnd::Cancelled;
}

// After a program loop: the verify unless it failed or was cancelled, the
// loaded length back, the board off, and only then the success message.
void CloseProgramRun(Session& s, RunEnd end, uint32_t saved) {
  const bool verified = end == RunEnd::Done && VerifyPass(s);
  s.buf.DataLength = saved;
  hw::PowerDown(s.hw);
  if (verified) Message(s, T("Weryfikacja OK    "), kSuccess);
}

void QuickPulseProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenVpp(s);
  const RunEnd end = ProgramLoop(s, kQuickPulseRetry, [&s](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    return QuickPulseAttempt(s, a, d, p, w);
  });
  if (end != RunEnd::Mismatch) Vpp(s, false);
  CloseProgramRun(s, end, saved);
}

void EmbeddedProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenVpp(s);
  // The chip times its own program pulses: a fixed strobe, a wait from 50 up.
  const RunEnd end = ProgramLoop(s, {26, 0, 20, kNoLimit, 10, 50}, [&s](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    return WriteAttempt(s, 0x50, false, a, d, p, w);
  });
  if (end != RunEnd::Mismatch) {
    Vpp(s, false);
    Wait(s, 500);
  }
  CloseProgramRun(s, end, saved);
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
  const uint32_t step = s.profile.QuickErase ? 20 : 1;
  uint32_t a = 0;
  int k = 1;
  auto cancelled = [&s] {
    Message(s, T("Anulowano zadanie "), kError);
    s.OperationFailed = 1;
  };
  bool pulse = true;
  bool erased = false;
  for (;;) {
    if (pulse) {
      EraseCommand(s, 0x20);
      Wait(s, 15000);
    }
    BusMode(s);
    Command(s, 0xA0, 10, 8);
    Wait(s, 15);
    PutData(s, 0);
    SerialMode(s);
    Wait(s, 15);
    const uint8_t r = hw::ReadDataByte(s.hw);
    if (r == 0xFF) {
      a += step;
      hw::ShiftAddress(s.hw, a);
      SetGauge(s, static_cast<int>(a));
      if (Pump(s)) {
        cancelled();
        break;
      }
      // The chip's last address is size - 1: past it the address wraps.
      if (a < size) {
        pulse = false;
        continue;
      }
      erased = true;
      break;
    }
    if (k > 1000) {
      s.OperationFailed = 1;
      AbortWithMessage(s, T("Błąd kasowania    "));
      return;
    }
    if (Pump(s)) {
      cancelled();
      break;
    }
    ++k;
    pulse = true;
  }
  Vpp(s, false);
  hw::PowerDown(s.hw);
  if (erased) Message(s, T("Kasowanie OK   "), kSuccess);
}

// Polls DQ7 every 10000 ticks up to `polls` times after a self-timed chip
// erase. A time-out is an error: the chip is not erased. True when the chip
// finished (its message is the caller's, after the power-down).
bool PollDq7(Session& s, int polls, int32_t settle, bool showBeforeRead, const char* timeout) {
  for (int k = 0; k < polls; ++k) {
    SetGauge(s, k);
    if (Pump(s)) {
      Message(s, Cancelled(), kError);
      s.OperationFailed = 1;
      return false;
    }
    Wait(s, 10000);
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
  SetProcessGauge(s, T("Czas kasowania układu 20 sek  "), 2000, GaugeColour::Red);
  hw::PowerUp(s.hw);
  Vpp(s, true);
  Wait(s, 2000);
  EraseCommand(s, 0x30);
  Wait(s, 200);
  BusMode(s);
  const bool erased = PollDq7(s, 2000, 10, false, T("Błąd (zły czas kasowania) "));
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
  Wait(s, 200);
  // 0x90, then the identifier byte at address.
  const auto idRead = [&s](uint32_t address, int32_t recovery, int32_t shiftWait) {
    hw::WriteDataByte(s.hw, 0x90, 5);
    Wait(s, 50);
    hw::StrobePulse(s.hw, 10);
    Wait(s, recovery);
    hw::ShiftOut(s.hw, address, shiftWait);
    Wait(s, 5);
    SerialMode(s);
    return hw::ReadDataByte(s.hw);
  };
  const uint8_t m = idRead(0, 15, 0);
  const uint8_t d = idRead(1, 20, 5);
  CaptureCfi(s, 0x10, 1);
  Vpp(s, false);
  Wait(s, 1000);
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
      s, {26, 0, 0, kNoLimit},
      [&s](uint32_t a, uint8_t d, int32_t, int32_t) {
        Strobe(s, false);
        hw::ShiftAddress(s.hw, a);
        BusMode(s);
        Wait(s, 8);
        Command(s, 0x40, 8, 8);
        Wait(s, 10);
        PutData(s, d);
        hw::StrobePulse(s.hw, 8);
        Wait(s, 35);
        PutData(s, 0);
        SerialMode(s);
        Wait(s, 5);
        return hw::ReadDataByte(s.hw);
      },
      false);
  if (end != RunEnd::Mismatch) {
    BusMode(s);
    Command(s, 0x00, 10, 10);
    Wait(s, 20);
    Vpp(s, false);
    Wait(s, 500);
  }
  CloseProgramRun(s, end, saved);
}

void Mx28Erase(Session& s) {
  SetProcessGauge(s, T("Kasowanie, sprawdź DQ7"), static_cast<int>(s.buf.DeviceSize), GaugeColour::White);
  OpenVpp(s);
  BusMode(s);
  Wait(s, 15);
  Command(s, 0x30, 30, 15);
  Wait(s, 30);
  Command(s, 0x30, 30, 15);
  Wait(s, 1000);
  const bool erased = PollDq7(s, 1000, 20, true, T("Błąd !!!   "));
  Vpp(s, false);
  Wait(s, 1000);
  hw::PowerDown(s.hw);
  if (erased) Message(s, T("Skasowano układ-kontrola DQ7     "), kSuccess);
}

// ---------------------------------------------------------------------------
// DeviceType 25, 26

namespace {

constexpr uint32_t kUnprotect[] = {0x1823, 0x1820, 0x1822, 0x0418, 0x041B, 0x0419, 0x041A};

// Seven read cycles: each address shifted with the outputs on, then bus mode.
void Unprotect(Session& s, int32_t wait) {
  for (uint32_t a : kUnprotect) {
    SerialMode(s);
    hw::ShiftOut(s.hw, a, 2);
    Wait(s, 10);
    BusMode(s);
    Wait(s, wait);
  }
}

// The sheet's longest sector erase (TSE, 4 ms) and a margin: a shorter wait
// lets the next sector's command reach a chip still erasing, which ignores it.
constexpr int32_t kSectorEraseWait = 4800;

// The SST write cycle of a command or data byte: bus mode (wait), data,
// settle, /WE for p, then w.
void SstCycle(Session& s, uint8_t d, int32_t wait, int32_t settle, int32_t p, int32_t w) {
  hw::WriteDataByte(s.hw, d, wait);
  Wait(s, settle);
  Strobe(s, true);
  Wait(s, p);
  Strobe(s, false);
  Wait(s, w);
}

}  // namespace

void Sst28Program(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  Strobe(s, false);
  BusMode(s);
  Strobe(s, false);
  Wait(s, 5000);
  Unprotect(s, s.profile.WriteCycleTicks);
  Wait(s, 2000);
  s.OperationFailed = 0;
  const int32_t twp = s.profile.ProgramPulseTicks;
  const RunEnd end = ProgramLoop(s, {11, 10, 10, kNoLimit}, [&s, twp](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    if (p != twp) Wait(s, 10);  // a retry
    hw::ShiftOut(s.hw, a, 0);
    Wait(s, 4);
    hw::WriteDataByte(s.hw, 0x10, 2);
    Wait(s, 4);
    hw::StrobePulse(s.hw, p);
    Wait(s, w);
    SstCycle(s, d, 2, 0, p, w);
    Wait(s, 2);
    PutData(s, 0);
    SerialMode(s);
    return hw::ReadDataByte(s.hw);
  });
  FinishProgram(s, end, saved);
}

void Sst28ChipErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie.. "), 25, GaugeColour::Red);
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  BusMode(s);
  Wait(s, 2000);
  Unprotect(s, 20);
  hw::ShiftOut(s.hw, 0, 0);
  Wait(s, 4);
  for (int n = 0; n < 2; ++n) SstCycle(s, 0x30, 0, 4, s.profile.ProgramPulseTicks, s.profile.WriteCycleTicks);
  bool cancelled = false;
  for (int k = 0; k < 25; ++k) {
    SetGauge(s, k);
    if (Pump(s)) {
      Message(s, Cancelled(), kError);
      s.OperationFailed = 1;
      cancelled = true;
      break;
    }
    Wait(s, 20000);
  }
  hw::PowerDown(s.hw);
  SerialShutdown(s.hw);
  if (!cancelled) Message(s, T("Kasowanie OK   "), kSuccess);
}

void Sst28SectorErase(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Kasowanie sektora..."), static_cast<int>(size) - 1, GaugeColour::Red);
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  BusMode(s);
  Wait(s, 2000);
  Unprotect(s, 20);
  BusMode(s);
  Wait(s, 100);
  const int32_t twp = s.profile.ProgramPulseTicks;
  bool cancelled = false;
  for (uint32_t sector = 0; sector + 1 < size; sector += 256) {
    BusMode(s);
    Wait(s, 4);
    hw::WriteDataByte(s.hw, 0x20, 0);
    Wait(s, 4);
    hw::StrobePulse(s.hw, twp);
    Wait(s, s.profile.WriteCycleTicks);
    hw::ShiftOut(s.hw, sector, 1);
    Wait(s, 4);
    SstCycle(s, 0xD0, 1, 4, twp, kSectorEraseWait);
    SetGauge(s, static_cast<int>(sector));
    if (Pump(s)) {
      Message(s, Cancelled(), kError);
      s.OperationFailed = 1;
      cancelled = true;
      break;
    }
  }
  hw::PowerDown(s.hw);
  if (!cancelled) Message(s, T("Sektor skasowany OK       "), kSuccess);
}

void Sst28Id(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  hw::ShiftOut(s.hw, 0, 0);
  Wait(s, 4);
  auto idCommand = [&s] {
    SstCycle(s, 0x90, 0, 4, s.profile.ProgramPulseTicks, s.profile.WriteCycleTicks);
    Wait(s, 100);
  };
  idCommand();
  hw::ShiftOut(s.hw, 0, 0);
  const uint8_t m = hw::ReadDataByte(s.hw);
  BusMode(s);
  Wait(s, 100);
  idCommand();
  hw::ShiftOut(s.hw, 1, 0);
  const uint8_t d = hw::ReadDataByte(s.hw);
  BusMode(s);
  Wait(s, 100);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

}  // namespace tilvar
