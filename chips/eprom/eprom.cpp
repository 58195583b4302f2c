#include "chips/eprom/eprom.h"
#include "chips/eprom/eprom_state.h"
#include "chips/eprom/eprom_timing.h"

#include <algorithm>

#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "core/run_range.h"
#include "core/panel_hooks.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace eprom_timing;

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
      s, {tVCS, T("Odczyt...   "), true, true, T("Anulowano odczyt!"), T("Odczytano OK")},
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

// The opening every programming routine shares (false when there is nothing
// to program: no chip, or the offset lies past it): the supply on, the strobe
// released.
bool OpenProgram(Session& s, uint32_t& saved) {
  if (!OpenProgramRun(s, saved)) return false;
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  s.OperationFailed = 0;
  return true;
}

// The program-and-read-back loop on the frame, every byte's final attempt
// noted in the peaks: attempt(address, byte, tWP, tWC) programs once and
// returns the byte read back; a difference pulses again (tWC longer when
// grow), the last attempt's difference ends the run.
template <class Attempt>
RunEnd ProgramBytes(Session& s, int attempts, bool grow, Attempt attempt) {
  int n = 0;
  uint32_t at = UINT32_MAX;
  const Retry retry{attempts, grow ? s.profile.AddStep : 0, grow ? tWCstep.count : 0, kNoLimit};
  return ProgramLoop(s, retry, [&](uint32_t address, uint8_t value, int32_t twp, int32_t twc) {
    n = address == at ? n + 1 : 1;
    at = address;
    const uint8_t got = attempt(address, value, twp, twc);
    if (got == value) {
      NotePeak(s, Peak::Loop, n);
      NotePeak(s, Peak::Twc, twc);
      NotePeak(s, Peak::Twp, twp);
    }
    return got;
  });
}

// The closing: Vpp off, the verify after programming, the power-down, then
// the success message: the user may take the chip out once it is shown.
void CloseProgram(Session& s, RunEnd end, uint32_t saved, void (*verify)(Session&)) {
  Ctl(s, kC0, true);
  Wait(s, tVPR);
  FinishProgram(s, end, saved, verify);
  s.buf.DeviceSize = s.buf.FullDeviceSize;
}

// The address, the byte on the bus, one strobe pulse of tWP, then tWC.
void PulseByte(Session& s, uint32_t address, uint8_t value, int32_t twp, int32_t twc) {
  hw::ShiftAddress(s.hw, address);
  hw::WriteDataByte(s.hw, value, tAS.count);
  Wait(s, tDS);
  hw::StrobePulse(s.hw, twp);
  Wait(s, twc);
}

// Vpp on and every address line high before the first byte.
void VppAndAllOnes(Session& s) {
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  hw::ShiftAddress(s.hw, 0x0FFFFFFF);
}

}  // namespace

void ProgramPulsePair(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgram(s, saved)) return;
  VppAndAllOnes(s);
  const RunEnd end = ProgramBytes(s, kPulsePairAttempts, false, [&s](uint32_t address, uint8_t value, int32_t twp, int32_t) {
    Ctl(s, kC3, true);
    Wait(s, tPGMoff);
    Ctl(s, kC0, false);
    Wait(s, tVPS2716);
    hw::ShiftAddress(s.hw, address);
    hw::WriteDataByte(s.hw, value, tNone.count);
    Wait(s, tDS);
    // The 2716's program pulse is the strobe line high: C3 cleared.
    Ctl(s, kC3, false);
    Wait(s, twp);
    Wait(s, twp);
    Ctl(s, kC3, true);
    Wait(s, tDH);
    PutData(s, 0);
    Wait(s, tDFpair);
    Ctl(s, kC0, true);
    Wait(s, tVPR2716);
    Ctl(s, kC1, false);
    Wait(s, tOE2716);
    return hw::ReadDataByte(s.hw);
  });
  CloseProgram(s, end, saved, EpromVerify);
}

namespace {

// ProgramVerifyAtVpp reads each byte back at Vpp (program verify);
// ProgramVerifyAtVcc drops Vpp and reads it as a normal read.
void ProgramWithReadBack(Session& s, bool atVcc) {
  uint32_t saved = 0;
  if (!OpenProgram(s, saved)) return;
  VppAndAllOnes(s);
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  const RunEnd end = ProgramBytes(s, kPulseAttempts, true, [&s, atVcc](uint32_t address, uint8_t value, int32_t twp, int32_t twc) {
    if (atVcc) {
      Ctl(s, kC0, false);
      Wait(s, tVPPverify);
    }
    PulseByte(s, address, value, twp, twc);
    PutData(s, 0);
    if (!atVcc) {
      Ctl(s, kC1, false);
      Wait(s, tOEV);
      return hw::ReadDataByte(s.hw);
    }
    Ctl(s, kC0, true);
    Wait(s, tVPPverify);
    Ctl(s, kC1, false);
    Wait(s, tOEV);
    Ctl(s, kC3, true);
    Wait(s, tCEV);
    const uint8_t got = hw::ReadDataByte(s.hw);
    Ctl(s, kC3, false);
    return got;
  });
  CloseProgram(s, end, saved, EpromVerify);
}

}  // namespace

void ProgramVerifyAtVpp(Session& s) { ProgramWithReadBack(s, false); }
void ProgramVerifyAtVcc(Session& s) { ProgramWithReadBack(s, true); }

void ProgramTwoPass(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgram(s, saved)) return;
  ChipBuffer& b = s.buf;
  const uint32_t offset = b.BufferOffset;
  const uint64_t last = RunCount(b) - 1;
  const int32_t twp = s.profile.ProgramPulseTicks;
  auto finish = [&] {
    b.DataLength = saved;
    hw::PowerDown(s.hw);
    b.DeviceSize = b.FullDeviceSize;
  };
  VppAndAllOnes(s);
  // Program pass: one pulse per byte, no read-back (the byte counts as
  // written).
  const RunEnd pass = ProgramBytes(s, 1, false, [&s](uint32_t address, uint8_t value, int32_t p, int32_t w) {
    PulseByte(s, address, value, p, w);
    return value;
  });
  if (pass != RunEnd::Done) {
    finish();
    return;
  }
  // Verify-and-repair pass, read at Vcc with Vpp (on /OE) off.
  Ctl(s, kC0, true);
  Wait(s, tVPSlong);
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  Wait(s, tVCS);
  SetProcessGauge(s, T("Weryfikacja..."), std::max(0, static_cast<int>(last) - 1), GaugeColour::Green);
  s.OperationFailed = 0;
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  for (uint64_t j = 0; j <= last; ++j) {
    const uint32_t address = static_cast<uint32_t>(offset + j);
    const uint8_t want = b.Get(j);
    hw::ShiftAddress(s.hw, address);
    Ctl(s, kC1, false);
    Ctl(s, kC3, true);
    Wait(s, tOEV);
    uint8_t got = hw::ReadDataByte(s.hw);
    Ctl(s, kC3, false);
    Wait(s, tOEV);
    int repairs = 0;   // repair pulses that failed before the one being given
    int pulses = 0;
    while (got != want) {
      Ctl(s, kC3, false);
      Wait(s, tRepairSetup);
      hw::ShiftAddress(s.hw, address);
      Wait(s, tRepairSetup);
      Ctl(s, kC0, false);
      Wait(s, tVPSrepair);
      hw::WriteDataByte(s.hw, want, tAS.count);
      // The data must stand tDS (2 us) before the pulse; the pulse has the
      // part's own width (a fixed one would break the window of every part
      // but one).
      Wait(s, tDS);
      Ctl(s, kC3, true);
      Wait(s, twp);
      Ctl(s, kC3, false);
      Wait(s, tPWrecover);
      ++pulses;
      Ctl(s, kC0, true);
      Wait(s, tVPR);
      // Leaving bus mode with an odd byte on the data register would clock
      // the address register once: the read-back would come from elsewhere.
      PutData(s, 0);
      Ctl(s, kC1, false);
      Ctl(s, kC3, true);
      Wait(s, tCEV);
      got = hw::ReadDataByte(s.hw);
      Ctl(s, kC3, false);
      if (got == want) break;
      if (repairs >= kRepairPulses) {  // the 27th repair pulse failed
        ReportMismatch(s, static_cast<uint32_t>(j), offset, got);
        s.OperationFailed = 1;
        finish();
        return;
      }
      ++repairs;
    }
    if (pulses > 0) NotePeak(s, Peak::Loop, 1 + pulses);
    if (frame::Cancelled(s, static_cast<uint32_t>(j))) break;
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
      s, {tVCS, T("Odczyt...  "), true, false, T("Anulowano odczyt "), T("Odczyt OK   ")},
      [&s] {
        Ctl(s, kC3, false);
        Ctl(s, kC0, false);
        Wait(s, tVPS);
        hw::ShiftAddress(s.hw, 0xFFFFFF);
      },
      [&s](uint32_t address) {
        hw::ShiftAddress(s.hw, address);
        Wait(s, tAVQV);
        Ctl(s, kC1, false);
        Wait(s, tOE87);
        const uint8_t got = hw::ReadDataByte(s.hw);
        Ctl(s, kC1, true);
        Wait(s, tAVQV);
        return got;
      },
      [&s] {
        Ctl(s, kC0, true);
        Wait(s, tVPR);
      });
}

namespace {

// The M87C256 opening of a verify or blank check: /E stays high (C3
// cleared), the data sheet's program verify: with /E low at Vpp every
// bus-mode gap between reads would be a program pulse of whatever the data
// register holds.
void M87C256Open(Session& s, Ticks supply) {
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  Wait(s, supply);
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
}

uint8_t M87C256VerifyByte(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address);
  Ctl(s, kC1, false);
  Wait(s, tOEV87);
  const uint8_t got = hw::ReadDataByte(s.hw);
  Ctl(s, kC1, true);
  Wait(s, tOEV87);
  return got;
}

void M87C256Close(Session& s) {
  Ctl(s, kC0, true);
  Wait(s, tVPR);
}

}  // namespace

void M87C256Verify(Session& s) {
  if (s.buf.FullDeviceSize == 0) return;
  frame::Verify(
      s, {.caption = T("Weryfikacja..."), .tries = kVerifyReads, .fromOffset = true},
      [&s] { M87C256Open(s, tVCSverify); }, [&s](uint32_t address) { return M87C256VerifyByte(s, address); },
      [&s] { M87C256Close(s); });
}

void M87C256BlankCheck(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  frame::BlankCheck(
      s,
      {.caption = T("Test układu     "),
       .blank = T("Układ pusty "),
       .tries = kVerifyReads,
       .colour = GaugeColour::Green,
       .gaugeMax = static_cast<int>(b.DeviceSize) - 1},
      [&s] { M87C256Open(s, tVCSblank); }, [&s](uint32_t address) { return M87C256VerifyByte(s, address); },
      // A blank check compares with 0xFF, not with the buffer: show that.
      [&s](uint32_t i, uint32_t got) { AbortWithMessage(s, MismatchText(i, static_cast<uint8_t>(got), 0xFF)); },
      [&s, &b] {
        M87C256Close(s);
        s.VerifyAfterProgram = true;
        b.DeviceSize = b.FullDeviceSize;
      });
}

void M87C256Program(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgram(s, saved)) return;
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  const RunEnd end = ProgramBytes(s, kPulseAttempts, true, [&s](uint32_t address, uint8_t value, int32_t twp, int32_t twc) {
    PulseByte(s, address, value, twp, twc);
    PutData(s, 0);
    Wait(s, tDFpair);
    Ctl(s, kC1, false);
    Wait(s, tOEVprog);
    const uint8_t got = hw::ReadDataByte(s.hw);
    Ctl(s, kC1, true);
    Wait(s, tOEVprog);
    return got;
  });
  CloseProgram(s, end, saved, M87C256Verify);
}

}  // namespace tilvar
