#include "chips/mcs51/mcs51.h"
#include "chips/common/id_values.h"
#include "chips/mcs51/mcs51_chips.h"
#include "chips/mcs51/mcs51_state.h"

#include "chips/common/show_id.h"
#include "chips/common/mcu_common.h"
#include "chips/common/parallel_common.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using parallel::Ctl;
using parallel::Wait;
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

// After a program, lock or SPI cycle: Vpp off, the serial lines low, read-back
// control high, then the write cycle's wait.
void EndCycle(Session& s, int32_t wait) {
  Ctl(s, kC0, true);
  hw::Port& port = s.hw.port;
  port.DataShadow = static_cast<uint8_t>((port.DataShadow & ~(hw::kD0 | hw::kD1)) | hw::kD2);
  port.WriteData();
  Wait(s, wait);
}

// One unit of work done: the 20-pin counter advanced, the gauge, Cancel.
bool AfterByte(Session& s, uint32_t a, const char* cancelText) {
  if (Pin20(s)) Mcs51NextAddress(s);
  return mcu::Cancelled(s, static_cast<int>(a), cancelText);
}

void ChipEraseCycle(Session& s) {
  hw::ShiftOut(s.hw, Pin20(s) ? kErase20 + kWrite20 : kErase40, 0);
  Ctl(s, kC1, true);
  Wait(s, 20);
  Ctl(s, kC0, false);
  Wait(s, 200);
  hw::StrobePulse(s.hw, Mcs51Of(s).tWPe);
  Wait(s, 30000);
  Wait(s, 1000);
  // The triple-erase parts run a 150 ms erase cycle after the pulse; the
  // supply must stay on until it ends.
  if (Mcs51Of(s).TripleErase) Wait(s, 150000);
  Ctl(s, kC0, true);
  Wait(s, 20000);
}

void LockBitRead(Session& s) {
  Ctl(s, kC3, false);
  Wait(s, 100);
  hw::ShiftOut(s.hw, Mcs51Of(s).at89S ? kLock2Word : kLockRead40, 0);
  Wait(s, 10);
  Mcs51Of(s).LockBitsRead = hw::ReadDataByte(s.hw);
  Wait(s, 100);
}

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
  Wait(s, 30000);
  hw::PowerDown(s.hw);
  Message(s, T("Bit blokady    "), kSuccess);
  return true;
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
  hw::ShiftOut(s.hw, kReset20, 0);
  Wait(s, 20);
  Ctl(s, kC3, true);
  Wait(s, 30000);
  Wait(s, 30000);
  Ctl(s, kC3, false);
  Wait(s, 20);
}

void Mcs51NextAddress(Session& s) {
  hw::ShiftOut(s.hw, kWriteCode20 + kCounter20, 0);
  Wait(s, 10);
  hw::StrobePulse(s.hw, 10);
  Wait(s, 10);
}

uint8_t Mcs51ReadByte(Session& s, uint32_t address) {
  hw::Port& port = s.hw.port;
  port.ControlShadow = static_cast<uint8_t>((port.ControlShadow & ~(kC1 | kC3)) | kC0);
  port.WriteControl();
  Wait(s, 10);
  if (Pin20(s)) {
    hw::ShiftAddress(s.hw, kReadCode20);
    Wait(s, 20);
    return FromBoardOrder(hw::ReadDataByte(s.hw));
  }
  if (Mcs51Of(s).at89S) {
    Ctl(s, kC0, false);
    Wait(s, 40);
  }
  hw::ShiftAddress(s.hw, Mcs51Address(address) + kReadCode40);
  Wait(s, 5);
  Ctl(s, kC0, true);
  return hw::ReadDataByte(s.hw);
}

void Mcs51ProgramByte(Session& s, uint32_t address, uint8_t value) {
  Ctl(s, kC3, false);
  if (Mcs51Of(s).VppFlag == 0xFF) Ctl(s, kC0, false);
  if (Pin20(s)) {
    hw::ShiftOut(s.hw, kWriteCode20 + kWrite20, 0);
    Wait(s, 10);
    hw::WriteDataByte(s.hw, ToBoardOrder(value), 10);
    Wait(s, 15);
  } else {
    hw::ShiftOut(s.hw, Mcs51Address(address) + kWriteCode40, 0);
    Wait(s, 5);
    hw::WriteDataByte(s.hw, value, 5);
    Wait(s, 5);
  }
  for (int32_t n = 0; n < Mcs51Of(s).Pulses; ++n) {
    hw::StrobePulse(s.hw, Mcs51Of(s).Mcs51Twp);
    Wait(s, 30);
  }
  EndCycle(s, Mcs51Of(s).Mcs51Twc);
}

void Mcs51WriteLockBit(Session& s, uint32_t word) {
  Ctl(s, kC3, false);
  if (Mcs51Of(s).VppFlag == 0xFF) {
    Ctl(s, kC0, false);
    Wait(s, 5000);
  }
  if (Pin20(s)) {
    hw::ShiftOut(s.hw, word + kWrite20, 0);
    Wait(s, 15);
  } else {
    hw::ShiftOut(s.hw, word, 0);
    Wait(s, 15);
    hw::WriteDataByte(s.hw, Mcs51Of(s).LockData, 0);
    Wait(s, 15);
  }
  hw::StrobePulse(s.hw, Mcs51Of(s).tWPb);
  Wait(s, 20);
  EndCycle(s, Mcs51Of(s).Mcs51Twc);
}

// ------------------------------------------------------------------- runs

void Mcs51Read(Session& s) {
  ChipBuffer& b = s.buf;
  ClearBuf(s, 1);
  SetProcessGauge(s, T("Odczyt..."), static_cast<int>(b.DeviceSize), GaugeColour::Green);
  PowerUpRun(s);
  s.OperationFailed = 0;
  for (uint32_t a = 0; a < b.DeviceSize; ++a) {
    b.Set(a, Mcs51ReadByte(s, a));
    if (AfterByte(s, a, T("Anulowano wykonanie "))) break;
  }
  mcu::FinishRead(s, T("Odczyt OK     "));
}

void Mcs51Verify(Session& s) {
  const ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Weryfikacja"), static_cast<int>(count), GaugeColour::Green);
  PowerUpRun(s);
  s.OperationFailed = 0;
  for (uint32_t a = 0; a < count; ++a) {
    const uint8_t want = b.Get(a);
    for (int n = 1;; ++n) {
      const uint8_t got = Mcs51ReadByte(s, a);
      if (got == want) break;
      if (n == 10) {
        ReportMismatch(s, a, 0, got);
        s.OperationFailed = 1;
        return;
      }
    }
    if (AfterByte(s, a, T("Anulowano wykonanie "))) break;
  }
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Weryfikacja OK  "), kSuccess);
}

void Mcs51Program(Session& s) {
  if (Mcs51Of(s).cbAutoErase) Mcs51Erase(s);
  const ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>(count), GaugeColour::Red);
  PowerUpRun(s);
  s.OperationFailed = 0;
  const int32_t twc = Mcs51Of(s).Mcs51Twc;
  for (uint32_t a = 0; a < count && !s.OperationFailed; ++a) {
    const uint8_t want = b.Get(a);
    for (int n = 1;; ++n) {
      Mcs51ProgramByte(s, a, want);
      const uint8_t got = Mcs51ReadByte(s, a);
      if (got == want) break;
      Mcs51Of(s).Mcs51Twc += 100;
      if (n == 11) {
        Mcs51Of(s).Mcs51Twc = twc;
        ReportMismatch(s, a, 0, got);
        s.OperationFailed = 1;
        return;
      }
    }
    Mcs51Of(s).Mcs51Twc = twc;
    if (AfterByte(s, a, T("Anulowano wykonanie "))) break;
  }
  Mcs51Of(s).Mcs51Twc = twc;
  if (s.OperationFailed) {
    hw::PowerDown(s.hw);
    return;
  }
  Mcs51Verify(s);
  if (s.OperationFailed) return;
  // With no lock level chosen the lock run writes nothing, so the chip is
  // programmed without a lock.
  if (Mcs51Of(s).cbAutoLockBit && s.controls.mcs51_ModeLock > 0) {
    hw::PowerDown(s.hw);
    Wait(s, 30000);
    if (LockRun(s)) Message(s, T("Zaprogramowano z blokadą    "), kSuccess);
  } else {
    hw::PowerDown(s.hw);
    Message(s, T("Zaprogramowano OK   "), kSuccess);
  }
}

void Mcs51BlankCheck(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Układ nie zapisany      "), static_cast<int>(size), GaugeColour::White);
  PowerUpRun(s);
  s.OperationFailed = 0;
  for (uint32_t a = 0; a < size; ++a) {
    if (Mcs51ReadByte(s, a) != 0xFF) {
      Message(s, Format(T("Układ jest zapisany ($%4.4x)"), a), kError);
      s.OperationFailed = 1;
      hw::PowerDown(s.hw);
      return;
    }
    if (AfterByte(s, a, T("Anulowano wykonanie       "))) break;
  }
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Układ nie zapisany      "), kSuccess);
}

void Mcs51Erase(Session& s) {
  SetProcessGauge(s, T("Kasowanie..."), 10, GaugeColour::Red);
  const int cycles = Mcs51Of(s).TripleErase ? 3 : 1;
  for (int n = 0; n < cycles; ++n) {
    hw::PowerUp(s.hw);
    if (n == 0) Ctl(s, kC3, false);
    ChipEraseCycle(s);
    hw::PowerDown(s.hw);
    if (n != 2) Wait(s, 25000);
  }
}

void Mcs51GetId(Session& s) {
  BeginIdRun(s);
  Mcs51State& m = Mcs51Of(s);
  PowerUpRun(s);
  Ctl(s, kC3, false);
  Wait(s, 500);
  if (Pin20(s)) {
    for (int i = 0; i < 3; ++i) {
      hw::ShiftAddress(s.hw, 0);
      Wait(s, i == 0 ? 20 : 10);
      m.Signature[i] = FromBoardOrder(hw::ReadDataByte(s.hw));
      if (i < 2) Mcs51NextAddress(s);
    }
  } else {
    auto readAt = [&s](uint32_t a) {
      hw::ShiftAddress(s.hw, a);
      Wait(s, 10);
      return hw::ReadDataByte(s.hw);
    };
    m.Signature[0] = readAt(0x30);
    if (m.Signature[0] == 0xFF) {
      Ctl(s, kC0, false);
      Wait(s, 200);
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
  Wait(s, 20);
  Ctl(s, kC0, true);
  Wait(s, 100);
  hw::PowerDown(s.hw);
  if (m.at89S) {
    PowerUpRun(s);
    Ctl(s, kC3, false);
    Wait(s, 100);
    hw::ShiftOut(s.hw, kExtraWord, 0);
    Wait(s, 100);
    m.ExtraByte = hw::ReadDataByte(s.hw);
    Wait(s, 100);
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
  Ctl(s, kC3, false);
  if (m.VppFlag == 0xFF) {
    Ctl(s, kC0, false);
    Wait(s, 5000);
  }
  hw::ShiftOut(s.hw, kSpiWord, 0);
  Wait(s, 15);
  // P0.0 low enables serial programming, high disables it.
  hw::WriteDataByte(s.hw, m.rbMCS51SPIoff ? 0x01 : 0x00, 0);
  Wait(s, 15);
  hw::StrobePulse(s.hw, m.tWPb);
  Wait(s, 20);
  EndCycle(s, Mcs51Of(s).Mcs51Twc);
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
