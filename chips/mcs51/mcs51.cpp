#include "chips/mcs51/mcs51.h"
#include "chips/common/id_values.h"
#include "chips/mcs51/mcs51_chips.h"
#include "chips/mcs51/mcs51_state.h"
#include "chips/mcs51/mcs51_timing.h"

#include "chips/common/show_id.h"
#include "chips/common/mcu_common.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/wire.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace mcs51_timing;
using parallel::Ctl;
using hw::kC0;
using hw::kC1;
using hw::kC3;

namespace {

// Mode words of the 40-pin parts (ORed with the address where one applies).
constexpr uint32_t kWriteCode40 = 0x70000, kReadCode40 = 0x60000, kErase40 = 0x8000;
constexpr uint32_t kLock1Word = 0x78000, kLock2Word = 0x18000, kLock3Word = 0x28000, kLockRead40 = 0x38000;
constexpr uint32_t kSpiWord = 0x50000, kExtraWord = 0x58000;
// The 20-pin adapter: the write word routes PROG, the counter word XTAL1, the
// reset word RST.
constexpr uint32_t kWrite20 = 0x40000, kCounter20 = 0x18000, kReset20 = 0x20000;
constexpr uint32_t kWriteCode20 = 0x380, kReadCode20 = 0x280, kLock1Mode20 = 0x3C0, kLock2Mode20 = 0x140,
                   kErase20 = 0x40;

bool Pin20(const Session& s) { return s.profile.DeviceType == DeviceType::Mcs51Pin20; }

// The context the record fills; the Vpp flag and the SPI group start over.
void FromRecord(Session& s, const Mcs51Chip& r, int pins) {
  Mcs51State& m = Mcs51Of(s);
  m.PinCount = pins;
  m.at89S = r.at89S;
  m.tWPb = r.lockPulse.count;
  m.tWPe = r.erasePulse.count;
  m.Pulses = r.pulses;
  m.TripleErase = r.tripleErase;
  m.ReadLockBits = r.readLockBits;
  m.LargePart = r.largePart;
  m.VppFlag = 0xFF;
  m.cbMCS51spi_visible = r.at89S;
  if (r.at89S) m.rbMCS51SPIoff = false;
  m.Mcs51Twp = r.chip.programPulse.count;
  m.Mcs51Twc = r.chip.writeCycle.count;
  DeviceProfile& p = s.profile;
  p.WriteCycleTicks = m.Mcs51Twc;
  p.ProgramPulseTicks = m.Mcs51Twp;
  p.ChipPackage = r.chip.package;
  SetBufferSize(s, r.chip.size);
  s.hw.AddressBitsFixed = true;
  // The fixed width: the selection frame derives the top bit from it.
  s.hw.AddressBits = r.chip.addressBits;
  s.hw.AddressTopBit = 0x40000;
  s.controls.mcs51_ModeLock = 0;
  s.controls.edOffset_enabled = false;
  s.controls.lbAdapter = r.chip.adapter;
}

void PowerUpRun(Session& s) {
  if (Pin20(s)) {
    Mcs51PowerUp20(s);
  } else {
    hw::PowerUp(s.hw);
  }
}

// The 20-pin parts' counter stepped on after each byte a run has done.
void NextOn20(Session& s) {
  if (Pin20(s)) Mcs51NextAddress(s);
}

// Vpp raised once the mode pins, address and data stand (tEHSH), as the
// sheets order it: raised before them, the mode pins would pass through the
// other codes at 12 V while the shift runs.
void VppOn(Session& s, Ticks settle) {
  if (Mcs51Of(s).VppFlag != 0xFF) return;
  Ctl(s, kC0, false);
  Wait(s, settle);
}

// After a program, lock or SPI cycle: Vpp off, the serial lines low, read-back
// control high, then the write cycle's wait.
void EndCycle(Session& s, Ticks wait) {
  Ctl(s, kC0, true);
  hw::Port& port = s.hw.port;
  port.DataShadow = static_cast<uint8_t>((port.DataShadow & ~(hw::kD0 | hw::kD1)) | hw::kD2);
  port.WriteData();
  Wait(s, wait);
}

// A lock-bit or SPI-option cycle: the mode word (and on the 40-pin parts the
// data byte), one PROG pulse of tWPb, the write cycle.
void OptionCycle(Session& s, uint32_t word, uint8_t data) {
  Mcs51State& m = Mcs51Of(s);
  Ctl(s, kC3, false);
  if (Pin20(s)) {
    hw::ShiftOut(s.hw, word + kWrite20, tNoWait.count);
    Wait(s, tAVGLb);
  } else {
    hw::ShiftOut(s.hw, word, tNoWait.count);
    Wait(s, tAVGLb);
    hw::WriteDataByte(s.hw, data, tNoWait.count);
    Wait(s, tAVGLb);
  }
  VppOn(s, tSHGL);
  hw::StrobePulse(s.hw, m.tWPb);
  Wait(s, tGHSL);
  EndCycle(s, Ticks{m.Mcs51Twc});
}

void ChipEraseCycle(Session& s) {
  hw::ShiftOut(s.hw, Pin20(s) ? kErase20 + kWrite20 : kErase40, tNoWait.count);
  Ctl(s, kC1, true);
  Wait(s, tEMS);
  Ctl(s, kC0, false);
  Wait(s, tSHGLe);
  hw::StrobePulse(s.hw, Mcs51Of(s).tWPe);
  Wait(s, tERASE);
  // The triple-erase parts run an erase cycle of their own after the pulse;
  // the supply must stay on until it ends.
  if (Mcs51Of(s).TripleErase) Wait(s, tERASEcyc);
  Ctl(s, kC0, true);
  Wait(s, tVPPoff);
}

// The byte an option word reads (lock bits, the extra byte), settle after the shift.
uint8_t OptionRead(Session& s, uint32_t word, Ticks settle) {
  Ctl(s, kC3, false);
  Wait(s, tOPT);
  hw::ShiftOut(s.hw, word, tNoWait.count);
  Wait(s, settle);
  const uint8_t v = hw::ReadDataByte(s.hw);
  Wait(s, tOPT);
  return v;
}

void LockBitRead(Session& s) { Mcs51Of(s).LockBitsRead = OptionRead(s, Mcs51Of(s).at89S ? kLock2Word : kLockRead40, tLBQV); }

// The lock run's writes; false when it refused.
bool LockRun(Session& s) {
  const int level = s.controls.mcs51_ModeLock;
  if (level <= 0 || level > 3) return true;
  if (Pin20(s) && level == 3) {
    // The 20-pin parts have two lock bits.
    Message(s, T("Układy 20-pin nie mają bitu blokady 3    "), kError);
    s.OperationFailed = 1;
    return false;
  }
  PowerUpRun(s);
  Ctl(s, kC3, false);
  Mcs51State& m = Mcs51Of(s);
  if (Pin20(s)) {
    Mcs51WriteLockBit(s, kLock1Mode20);
    if (level >= 2) Mcs51WriteLockBit(s, kLock2Mode20);
  } else if (m.at89S) {
    m.LockData = level == 1 ? 0x7F : level == 2 ? 0x3F : 0x1F;
    Mcs51WriteLockBit(s, kLock3Word);
  } else {
    m.LockData = Mcs51ReadByte(s, 0);
    Mcs51WriteLockBit(s, kLock1Word);
    if (level >= 2) Mcs51WriteLockBit(s, kLock2Word);
    if (level >= 3) Mcs51WriteLockBit(s, kLock3Word);
  }
  Wait(s, tLOCKend);
  hw::PowerDown(s.hw);
  Message(s, T("Bit blokady    "), kSuccess);
  return true;
}

// The close of a program run that verified: the supply off and, with a lock
// level chosen and "Auto bit blokady" checked, the lock run after a pause.
bool AutoLock(const Session& s) { return Mcs51Of(s).cbAutoLockBit && s.controls.mcs51_ModeLock > 0; }

void VerifyAndLock(Session& s) {
  Mcs51Verify(s);
  if (s.OperationFailed) return;
  hw::PowerDown(s.hw);
  if (!AutoLock(s)) return;
  Wait(s, tOFFlock);
  LockRun(s);
}

}  // namespace

// ---------------------------------------------------------------- selection

namespace {

// Both sockets select alike; the 20-pin parts have no third lock bit
// (rbLock0 checked).
void SelectMcs51(Session& s, const MenuItem& item, DeviceType type, int pins) {
  SelectionFrame(s, item, [&item, type, pins](Session& s) {
    const Mcs51Chip* r = Mcs51Record(item.record);
    if (!r) return s.profile.DipPattern;
    s.profile.DeviceType = type;
    FromRecord(s, *r, pins);
    Mcs51Of(s).rbLock123_enabled = pins == 40;
    return r->chip.dipPattern;
  });
}

}  // namespace

void muMCS51_Click(Session& s, const MenuItem& item) { SelectMcs51(s, item, DeviceType::Mcs51, 40); }

void AT89Cx051_Click(Session& s, const MenuItem& item) { SelectMcs51(s, item, DeviceType::Mcs51Pin20, 20); }

// --------------------------------------------------------------- primitives

void Mcs51PowerUp20(Session& s) {
  Mcs51Of(s).PinCount = 20;
  hw::PowerUp(s.hw);
  Ctl(s, kC3, false);
  hw::ShiftOut(s.hw, kReset20, tNoWait.count);
  Wait(s, tRSTS);
  Ctl(s, kC3, true);
  Wait(s, tRST);
  Ctl(s, kC3, false);
  Wait(s, tRSTS);
}

void Mcs51NextAddress(Session& s) {
  hw::ShiftOut(s.hw, kWriteCode20 + kCounter20, tNoWait.count);
  Wait(s, tBHIH);
  hw::StrobePulse(s.hw, tIHIL.count);
  Wait(s, tBHIH);
}

uint8_t Mcs51ReadByte(Session& s, uint32_t address) {
  hw::Port& port = s.hw.port;
  port.ControlShadow = static_cast<uint8_t>((port.ControlShadow & ~(kC1 | kC3)) | kC0);
  port.WriteControl();
  Wait(s, tREAD);
  if (Pin20(s)) {
    hw::ShiftAddress(s.hw, kReadCode20);
    Wait(s, tELQV);
    return FromBoardOrder(hw::ReadDataByte(s.hw));
  }
  hw::ShiftAddress(s.hw, Mcs51Address(address) + kReadCode40);
  if (Mcs51Of(s).at89S) {
    Ctl(s, kC0, false);
    Wait(s, tEHSH);
  }
  Wait(s, tAVQV);
  Ctl(s, kC0, true);
  return hw::ReadDataByte(s.hw);
}

void Mcs51ProgramByte(Session& s, uint32_t address, uint8_t value) {
  Ctl(s, kC3, false);
  const ByteCycle& c = Pin20(s) ? kByte20 : kByte40;
  if (Pin20(s)) {
    hw::ShiftOut(s.hw, kWriteCode20 + kWrite20, tNoWait.count);
  } else {
    hw::ShiftOut(s.hw, Mcs51Address(address) + kWriteCode40, tNoWait.count);
  }
  Wait(s, c.tAVGL);
  hw::WriteDataByte(s.hw, Pin20(s) ? ToBoardOrder(value) : value, c.tBUS.count);
  Wait(s, c.tDVGL);
  VppOn(s, tSHGLcode);
  for (int32_t n = 0; n < Mcs51Of(s).Pulses; ++n) {
    hw::StrobePulse(s.hw, Mcs51Of(s).Mcs51Twp);
    Wait(s, tGHGL);
  }
  EndCycle(s, Ticks{Mcs51Of(s).Mcs51Twc});
}

void Mcs51WriteLockBit(Session& s, uint32_t word) { OptionCycle(s, word, Mcs51Of(s).LockData); }

// ------------------------------------------------------------------- runs

void Mcs51Read(Session& s) {
  frame::ReadPlan plan{T("Odczyt..."), T("Odczyt OK     "), kSuccess, T("Anulowano wykonanie "), GaugeColour::Green};
  plan.showTitle = false;
  frame::Read(
      s, plan, [&s] { PowerUpRun(s); },
      [&s](uint32_t a) {
        const uint8_t v = Mcs51ReadByte(s, a);
        NextOn20(s);
        return v;
      },
      [] {});
}

void Mcs51Verify(Session& s) {
  frame::VerifyPlan plan{T("Weryfikacja"), kVerifyTries};
  plan.sayOkInProgramRun = true;
  plan.unitDone = &NextOn20;
  frame::Verify(
      s, plan, [&s] { PowerUpRun(s); }, [&s](uint32_t a) { return Mcs51ReadByte(s, a); }, [] {});
}

// Each byte written and read back until it takes, the write cycle 100 ticks
// longer after each difference and back to the chosen one for the next byte.
void Mcs51Program(Session& s) {
  if (Mcs51Of(s).cbAutoErase) Mcs51Erase(s);
  frame::ProgramPlan plan{T("Programowanie...")};
  plan.done = AutoLock(s) ? T("Zaprogramowano z blokadą    ") : T("Zaprogramowano OK   ");
  plan.powerDownBeforeVerify = false;
  Mcs51State& m = Mcs51Of(s);
  const int32_t twc = m.Mcs51Twc;
  const auto write = [&s, &m, twc](uint32_t a) -> uint32_t {
    const bool took = frame::WriteWithRetries(
        s, frame::Unit::Byte, a, kProgramTries,
        [&s, &m, twc, a](int n) {
          m.Mcs51Twc = twc + (n - 1) * tWCstep.count;
          Mcs51ProgramByte(s, a, s.buf.Get(a));
        },
        [&s, a] { return Mcs51ReadByte(s, a); }, [&m, twc] { m.Mcs51Twc = twc; });
    m.Mcs51Twc = twc;
    if (took) NextOn20(s);
    return 1;
  };
  frame::Program(
      s, plan, [&s] { PowerUpRun(s); return true; }, write, [] {}, &VerifyAndLock);
}

void Mcs51BlankCheck(Session& s) {
  frame::BlankPlan plan{T("Układ nie zapisany      "), T("Układ nie zapisany      "), T("Układ jest zapisany ($%4.4x)")};
  plan.cancelled = T("Anulowano wykonanie       ");
  plan.unitDone = &NextOn20;
  frame::BlankCheck(
      s, plan, [&s] { PowerUpRun(s); }, [&s](uint32_t a) { return Mcs51ReadByte(s, a); }, [] {});
}

void Mcs51Erase(Session& s) {
  SetProcessGauge(s, T("Kasowanie..."), 10, GaugeColour::Red);
  const int cycles = Mcs51Of(s).TripleErase ? 3 : 1;
  for (int n = 0; n < cycles; ++n) {
    hw::PowerUp(s.hw);
    if (n == 0) Ctl(s, kC3, false);
    ChipEraseCycle(s);
    hw::PowerDown(s.hw);
    if (n != 2) Wait(s, tOFF);
  }
}

void Mcs51GetId(Session& s) {
  BeginIdRun(s);
  Mcs51State& m = Mcs51Of(s);
  PowerUpRun(s);
  Ctl(s, kC3, false);
  Wait(s, tIDS);
  if (Pin20(s)) {
    for (int i = 0; i < 3; ++i) {
      hw::ShiftAddress(s.hw, 0);
      Wait(s, i == 0 ? tSIG20 : tSIG);
      m.Signature[i] = FromBoardOrder(hw::ReadDataByte(s.hw));
      if (i < 2) Mcs51NextAddress(s);
    }
  } else {
    // At Vpp, each address shifted with Vpp off and Vpp raised after it.
    bool atVpp = false;
    auto readAt = [&s, &atVpp](uint32_t a) {
      if (atVpp) Ctl(s, kC0, true);
      hw::ShiftAddress(s.hw, a);
      if (atVpp) {
        Ctl(s, kC0, false);
        Wait(s, tSIGvpp);
      }
      Wait(s, tSIG);
      return hw::ReadDataByte(s.hw);
    };
    m.Signature[0] = readAt(0x30);
    if (m.Signature[0] == 0xFF) {
      atVpp = true;
      m.Signature[0] = readAt(0x30);
    }
    m.Signature[1] = readAt(0x31);
    m.Signature[2] = readAt(0x32);
    if (m.Signature[1] == 0xFF) {
      m.Signature[1] = readAt(0x100);
      m.Signature[2] = readAt(0x200);
    }
  }
  m.VppFlag = 0xFF;
  Wait(s, tIDend);
  Ctl(s, kC0, true);
  Wait(s, tOPT);
  hw::PowerDown(s.hw);
  if (m.at89S) {
    PowerUpRun(s);
    m.ExtraByte = OptionRead(s, kExtraWord, tOPT);
    hw::PowerDown(s.hw);
  }
  if (m.ReadLockBits) {
    PowerUpRun(s);
    LockBitRead(s);
    hw::PowerDown(s.hw);
  }
  IdValuesOf(s).Mcs51Signature3 = m.Signature[2];
  ShowChipId8(s, m.Signature[0], m.Signature[1]);
}

void Mcs51LockRun(Session& s) { LockRun(s); }

void Mcs51ShowLockBits(Session& s) {
  Mcs51State& m = Mcs51Of(s);
  if (!m.ReadLockBits) {
    m.edRdLB = T("Nie mogę odczytać bit blokady");
    Message(s, m.edRdLB, kPlain);
    s.OperationFailed = 1;  // nothing was read: no run may report success
    return;
  }
  hw::PowerUp(s.hw);
  LockBitRead(s);
  hw::PowerDown(s.hw);
  const unsigned l = m.LockBitsRead;
  m.edRdLB = m.at89S ? Format(T("  Bit 1,2,3 (D2,1,0) = %X%X%X"), (l >> 2) & 1, (l >> 1) & 1, l & 1)
                     : Format(T(" Bit 1,2,3 (D2,3,4) = %X%X%X"), (l >> 2) & 1, (l >> 3) & 1, (l >> 4) & 1);
  // The field, and the message line for the command line.
  Message(s, m.edRdLB, kPlain);
}

void Mcs51WriteSpi(Session& s) {
  Mcs51State& m = Mcs51Of(s);
  if (!m.at89S) {
    Message(s, T("Ten układ nie ma opcji SPI    "), kError);
    return;
  }
  hw::PowerUp(s.hw);
  // P0.0 low enables serial programming, high disables it.
  OptionCycle(s, kSpiWord, m.rbMCS51SPIoff ? 0x01 : 0x00);
  hw::PowerDown(s.hw);
  Message(s, m.rbMCS51SPIoff ? T("Funkcja SPI nieaktywna    ") : T("Funkcja SPI aktywna     "), kSuccess);
}

Mcs51Readouts Mcs51ReadoutTexts(const Session& s) {
  const Mcs51State& m = Mcs51Of(s);
  Mcs51Readouts r;
  r.ed51at89S = Format(" %d", m.at89S ? 1 : 0);
  r.ed51tWP = Format(" %d", Mcs51Of(s).Mcs51Twp);
  r.ed51tWC = Format(" %d", Mcs51Of(s).Mcs51Twc);
  r.ed51Pulses = Format(" %d", m.Pulses);
  r.ed51type = Format(" %d", m.PinCount);
  r.ed51tWPb = Format(" %d", m.tWPb);
  r.ed51tWPe = Format(" %d", m.tWPe);
  r.ed51ird_lbit = Format(" %d", m.ReadLockBits ? 1 : 0);
  r.ed51sig_Lbit = Format(" 0x%.2X", m.LockBitsRead);
  r.ed51tErase = Format(" %d", m.TripleErase ? 1 : 0);
  r.ed51LockBit = Format(" %d", s.controls.mcs51_ModeLock);
  return r;
}

}  // namespace tilvar
