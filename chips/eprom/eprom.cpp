#include "chips/eprom/eprom.h"
#include "chips/eprom/eprom_state.h"

#include <algorithm>

#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "core/run_range.h"
#include "core/panel_hooks.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

// ---------------------------------------------------------------- selection

void SelectEprom(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    DeviceProfile& p = s.profile;
    const EpromChip* r = EpromRecord(item.record);
    if (!r) return p.DipPattern;
    const ChipRecord& chip = r->chip;
    p.DeviceType = r->type;
    p.ProgramPulseTicks = chip.programPulse.count;
    p.WriteCycleTicks = chip.writeCycle.count;
    // Retries repeat the pulse: the sheets' algorithms give every further
    // pulse the same width, and a wider one breaks their tPW maximum.
    p.AddStep = 0;
    if (*chip.adapter) s.controls.lbAdapter = chip.adapter;
    SetBufferSize(s, chip.Bytes());
    p.ChipPackage = chip.package;
    p.Epr64Mode = r->epr64;
    EpromOf(s).programming = r->programming;
    return chip.dipPattern;
  });
}

void M27C_Click(Session& s, const MenuItem& item) { SelectEprom(s, item); }
void M27_Click(Session& s, const MenuItem& item) { SelectEprom(s, item); }

// --------------------------------------------------------------------- read

void EpromRead(Session& s) {
  const bool epr64 = s.profile.Epr64Mode;
  // Each byte at its own chip address; the data then runs to the chip's end.
  ReadRun(
      s, {1000, T("Odczyt...   "), true, true, T("Anulowano odczyt!"), T("Odczytano OK")},
      [&s, epr64] {
        Ctl(s, kC3, !epr64);
        Ctl(s, kC3, false);
        hw::ShiftAddress(s.hw, 0);
      },
      [&s](uint32_t address) { return EpromReadByte(s, address); }, [] {});
}

void EpromVerify(Session& s) { VerifyRun(s, true); }

// ------------------------------------------------------------------ program

namespace {

struct Run {
  uint32_t savedLength = 0;
  uint32_t offset = 0;
  uint32_t last = 0;   // last buffer index programmed
  int32_t twp = 0;
  int32_t twc = 0;
};

// The opening every programming routine shares; false when there is nothing
// to program (no chip, or the offset lies past it).
bool OpenProgram(Session& s, Run& r) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return false;
  r.savedLength = b.DataLength;
  if (b.BufferOffset != 0 && !ConfirmOffset(s)) return false;
  if (RunCount(b) == 0) return false;
  r.last = RunCount(b) - 1;
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>(r.last), GaugeColour::Red);
  r.twp = s.profile.ProgramPulseTicks;
  r.twc = s.profile.WriteCycleTicks;
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  s.OperationFailed = 0;
  r.offset = b.BufferOffset;
  return true;
}

bool Skipped(const Session& s, uint8_t value) { return value == 0xFF && s.profile.Skip0xFF; }

// After a byte: peaks (when it was programmed), gauge, messages; false when
// the user cancelled.
bool ByteDone(Session& s, uint64_t i, int attempts, int32_t twp, int32_t twc) {
  if (attempts > 0) {
    NotePeak(s, Peak::Loop, attempts);
    NotePeak(s, Peak::Twc, twc);
    NotePeak(s, Peak::Twp, twp);
  }
  SetGauge(s, static_cast<int>(i));
  if (Pump(s)) {
    Message(s, T("Anulowano wykonanie "), kError);
    s.OperationFailed = 1;
    return false;
  }
  return true;
}

struct Retry {
  int limit;     // attempts per byte
  bool grow;     // tWP += AddStep and tWC += 10 after each failed attempt
  bool reload;   // take tWP/tWC from the selection again after each byte
};

// The program-and-read-back loop; attempt(address, byte, tWP, tWC) programs
// once and returns the byte read back.
template <class Attempt>
void ProgramBytes(Session& s, Run& r, Retry rule, Attempt attempt) {
  const auto reload = [&s, &r, rule] {
    if (rule.reload) {
      r.twp = s.profile.ProgramPulseTicks;
      r.twc = s.profile.WriteCycleTicks;
    }
  };
  for (uint64_t i = 0; i <= r.last; ++i) {
    const uint8_t want = s.buf.Get(i);
    if (Skipped(s, want)) {
      // A skipped byte counts as done: a track-bar move made meanwhile
      // applies to the next byte too.
      if (!ByteDone(s, i, 0, 0, 0)) return;
      reload();
      continue;
    }
    const uint32_t address = static_cast<uint32_t>(r.offset + i);
    int32_t twp = r.twp;
    int32_t twc = r.twc;
    int n = 1;
    for (;; ++n) {
      const uint8_t got = attempt(address, want, twp, twc);
      if (got == want) break;
      if (n == rule.limit) {
        ReportMismatch(s, static_cast<uint32_t>(i), r.offset, got);
        s.OperationFailed = 1;
        return;
      }
      if (rule.grow) {
        twp += s.profile.AddStep;
        twc += 10;
      }
    }
    if (!ByteDone(s, i, n, twp, twc)) return;
    reload();
  }
}

// The closing: Vpp off, the verify after programming, the power-down, then
// the success message: the user may take the chip out once it is shown.
void CloseProgram(Session& s, const Run& r, void (*verify)(Session&), bool restoreLength) {
  Ctl(s, kC0, true);
  Wait(s, 1000);
  bool verified = false;
  if (!s.OperationFailed) {
    s.VerifyAfterProgram = true;
    verify(s);
    verified = !s.OperationFailed;
  }
  if (restoreLength) s.buf.DataLength = r.savedLength;
  hw::PowerDown(s.hw);
  s.buf.DeviceSize = s.buf.FullDeviceSize;
  if (verified) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

// The address, the byte on the bus, one strobe pulse of tWP, then tWC.
void PulseByte(Session& s, uint32_t address, uint8_t value, int32_t twp, int32_t twc) {
  hw::ShiftAddress(s.hw, address);
  hw::WriteDataByte(s.hw, value, 10);
  Wait(s, 10);
  hw::StrobePulse(s.hw, twp);
  Wait(s, twc);
}

// Vpp on and every address line high before the first byte.
void VppAndAllOnes(Session& s) {
  Ctl(s, kC0, false);
  Wait(s, 1000);
  hw::ShiftAddress(s.hw, 0x0FFFFFFF);
}

}  // namespace

void ProgramPulsePair(Session& s) {
  Run r;
  if (!OpenProgram(s, r)) return;
  VppAndAllOnes(s);
  ProgramBytes(s, r, {25, false, true}, [&s](uint32_t address, uint8_t value, int32_t twp, int32_t) {
    Ctl(s, kC3, true);
    Wait(s, 50);
    Ctl(s, kC0, false);
    Wait(s, 299);
    hw::ShiftAddress(s.hw, address);
    hw::WriteDataByte(s.hw, value, 0);
    Wait(s, 10);
    // The 2716's program pulse is the strobe line high: C3 cleared.
    Ctl(s, kC3, false);
    Wait(s, twp);
    Wait(s, twp);
    Ctl(s, kC3, true);
    Wait(s, 25);
    PutData(s, 0);
    Wait(s, 10);
    Ctl(s, kC0, true);
    Wait(s, 400);
    Ctl(s, kC1, false);
    Wait(s, 20);
    return hw::ReadDataByte(s.hw);
  });
  CloseProgram(s, r, EpromVerify, true);
}

namespace {

// ProgramVerifyAtVpp reads each byte back at Vpp (program verify);
// ProgramVerifyAtVcc drops Vpp and reads it as a normal read.
void ProgramWithReadBack(Session& s, bool atVcc) {
  Run r;
  if (!OpenProgram(s, r)) return;
  VppAndAllOnes(s);
  Ctl(s, kC0, false);
  Wait(s, 1000);
  ProgramBytes(s, r, {26, true, true}, [&s, atVcc](uint32_t address, uint8_t value, int32_t twp, int32_t twc) {
    if (atVcc) {
      Ctl(s, kC0, false);
      Wait(s, 100);
    }
    PulseByte(s, address, value, twp, twc);
    PutData(s, 0);
    if (!atVcc) {
      Ctl(s, kC1, false);
      Wait(s, 5);
      return hw::ReadDataByte(s.hw);
    }
    Ctl(s, kC0, true);
    Wait(s, 100);
    Ctl(s, kC1, false);
    Wait(s, 5);
    Ctl(s, kC3, true);
    Wait(s, 10);
    const uint8_t got = hw::ReadDataByte(s.hw);
    Ctl(s, kC3, false);
    return got;
  });
  CloseProgram(s, r, EpromVerify, true);
}

}  // namespace

void ProgramVerifyAtVpp(Session& s) { ProgramWithReadBack(s, false); }
void ProgramVerifyAtVcc(Session& s) { ProgramWithReadBack(s, true); }

void ProgramTwoPass(Session& s) {
  Run r;
  if (!OpenProgram(s, r)) return;
  ChipBuffer& b = s.buf;
  auto finish = [&] {
    b.DataLength = r.savedLength;
    hw::PowerDown(s.hw);
    b.DeviceSize = b.FullDeviceSize;
  };
  VppAndAllOnes(s);
  // Program pass: one pulse per byte, no read-back.
  for (uint64_t i = 0; i <= r.last; ++i) {
    const uint8_t value = b.Get(i);
    if (!Skipped(s, value)) {
      PulseByte(s, static_cast<uint32_t>(r.offset + i), value, r.twp, r.twc);
    }
    if (!ByteDone(s, i, Skipped(s, value) ? 0 : 1, r.twp, r.twc)) {
      finish();
      return;
    }
  }
  // Verify-and-repair pass, read at Vcc with Vpp (on /OE) off.
  Ctl(s, kC0, true);
  Wait(s, 2000);
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  Wait(s, 1000);
  SetProcessGauge(s, T("Weryfikacja..."), std::max(0, static_cast<int>(r.last) - 1), GaugeColour::Green);
  s.OperationFailed = 0;
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  for (uint64_t j = 0; j <= r.last; ++j) {
    const uint32_t address = static_cast<uint32_t>(r.offset + j);
    const uint8_t want = b.Get(j);
    hw::ShiftAddress(s.hw, address);
    Ctl(s, kC1, false);
    Ctl(s, kC3, true);
    Wait(s, 5);
    uint8_t got = hw::ReadDataByte(s.hw);
    Ctl(s, kC3, false);
    Wait(s, 5);
    int repairs = 0;   // repair pulses that failed before the one being given
    int pulses = 0;
    while (got != want) {
      Ctl(s, kC3, false);
      Wait(s, 5);
      hw::ShiftAddress(s.hw, address);
      Wait(s, 5);
      Ctl(s, kC0, false);
      Wait(s, 500);
      hw::WriteDataByte(s.hw, want, 10);
      // The data must stand tDS (2 us) before the pulse; the pulse has the
      // part's own width (a fixed one would break the window of every part
      // but one).
      Wait(s, 10);
      Ctl(s, kC3, true);
      Wait(s, r.twp);
      Ctl(s, kC3, false);
      Wait(s, 50);
      ++pulses;
      Ctl(s, kC0, true);
      Wait(s, 1000);
      // Leaving bus mode with an odd byte on the data register would clock
      // the address register once: the read-back would come from elsewhere.
      PutData(s, 0);
      Ctl(s, kC1, false);
      Ctl(s, kC3, true);
      Wait(s, 10);
      got = hw::ReadDataByte(s.hw);
      Ctl(s, kC3, false);
      if (got == want) break;
      if (repairs > 25) {  // the 27th repair pulse failed
        ReportMismatch(s, static_cast<uint32_t>(j), r.offset, got);
        s.OperationFailed = 1;
        finish();
        return;
      }
      ++repairs;
    }
    if (pulses > 0) NotePeak(s, Peak::Loop, 1 + pulses);
    SetGauge(s, static_cast<int>(j));
    if (Pump(s)) {
      Message(s, T("Anulowano wykonanie "), kError);
      s.OperationFailed = 1;
      break;
    }
  }
  // A run that got here without failing programmed the chip; say so whatever
  // an earlier verify left in VerifyAfterProgram, once the board is off.
  finish();
  if (!s.OperationFailed) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

void EpromProgram(Session& s) {
  switch (EpromOf(s).programming) {
    case EpromProgramming::PulsePair: return ProgramPulsePair(s);
    case EpromProgramming::VerifyAtVpp: return ProgramVerifyAtVpp(s);
    case EpromProgramming::VerifyAtVcc: return ProgramVerifyAtVcc(s);
    case EpromProgramming::TwoPass: return ProgramTwoPass(s);
    case EpromProgramming::Own: break;
  }
  Message(s, T("Brak algorytmu programowania dla tego rozmiaru układu"), kError);
}

// ------------------------------------------------------------------ M87C256
// The address latch is transparent only while ASVPP is high, so C0 stays
// cleared for the whole run and every read is a program-verify read.

void M87C256Read(Session& s) {
  ReadRun(
      s, {1000, T("Odczyt...  "), true, false, T("Anulowano odczyt "), T("Odczyt OK   ")},
      [&s] {
        Ctl(s, kC3, false);
        Ctl(s, kC0, false);
        Wait(s, 1000);
        hw::ShiftAddress(s.hw, 0xFFFFFF);
      },
      [&s](uint32_t address) {
        hw::ShiftAddress(s.hw, address);
        Wait(s, 10);
        Ctl(s, kC1, false);
        Wait(s, 5);
        const uint8_t got = hw::ReadDataByte(s.hw);
        Ctl(s, kC1, true);
        Wait(s, 10);
        return got;
      },
      [&s] {
        Ctl(s, kC0, true);
        Wait(s, 1000);
      });
}

namespace {

// The M87C256 verify (blank = false: against the buffer from the offset) and
// blank check (every chip address against 0xFF).
void M87C256Check(Session& s, bool blank) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  if (!blank && !s.VerifyAfterProgram && b.BufferOffset != 0 && !ConfirmOffset(s)) return;
  hw::PowerUp(s.hw);
  // /E stays high (C3 cleared), the data sheet's program verify: with /E low
  // at Vpp every bus-mode gap between reads would be a program pulse of
  // whatever the data register holds.
  Ctl(s, kC3, false);
  Wait(s, blank ? 500 : 100);
  uint32_t offset = 0;
  uint64_t last = b.DeviceSize - 1;
  if (!blank) {
    offset = b.BufferOffset;
    last = uint64_t{RunCount(b)} - 1;
  }
  SetProcessGauge(s, blank ? T("Test układu     ") : T("Weryfikacja..."), static_cast<int>(last) - (blank ? 0 : 1),
                  GaugeColour::Green);
  Ctl(s, kC0, false);
  Wait(s, 1000);
  s.OperationFailed = 0;
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  CheckBytes(
      s, last, [&](uint64_t i) { return blank ? uint8_t{0xFF} : b.Get(i); },
      [&](uint64_t i) {
        hw::ShiftAddress(s.hw, static_cast<uint32_t>(i + offset));
        Ctl(s, kC1, false);
        Wait(s, 10);
        const uint8_t got = hw::ReadDataByte(s.hw);
        Ctl(s, kC1, true);
        Wait(s, 10);
        return got;
      },
      [&](uint64_t i, uint8_t got) {
        // A blank check compares with 0xFF, not with the buffer: show that.
        if (blank) {
          AbortWithMessage(s, MismatchText(i, got, 0xFF));
        } else {
          ReportMismatch(s, static_cast<uint32_t>(i), offset, got);
        }
      });
  Ctl(s, kC0, true);
  Wait(s, 1000);
  const bool say = !s.OperationFailed && (blank || !s.VerifyAfterProgram);
  s.VerifyAfterProgram = true;
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  if (say) Message(s, blank ? T("Układ pusty ") : T("Weryfikacja OK  "), kSuccess);
}

}  // namespace

void M87C256Verify(Session& s) { M87C256Check(s, false); }
void M87C256BlankCheck(Session& s) { M87C256Check(s, true); }

void M87C256Program(Session& s) {
  Run r;
  if (!OpenProgram(s, r)) return;
  Ctl(s, kC0, false);
  Wait(s, 1000);
  ProgramBytes(s, r, {26, true, false}, [&s](uint32_t address, uint8_t value, int32_t twp, int32_t twc) {
    PulseByte(s, address, value, twp, twc);
    PutData(s, 0);
    Wait(s, 10);
    Ctl(s, kC1, false);
    Wait(s, 30);
    const uint8_t got = hw::ReadDataByte(s.hw);
    Ctl(s, kC1, true);
    Wait(s, 30);
    return got;
  });
  CloseProgram(s, r, M87C256Verify, false);
}

}  // namespace tilvar
