#include "chips/mcs48/mcs48.h"
#include "chips/mcs48/mcs48_chips.h"
#include "chips/mcs48/mcs48_timing.h"

#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace mcs48_timing;
using parallel::Ctl;
using parallel::PutData;
using hw::kC0;
using hw::kC1;
using hw::kC3;

namespace {

void Enter(Session& s, const Entry& e) {
  hw::PowerUp(s.hw);
  Ctl(s, kC3, true);
  Wait(s, e.tVDDW);
  hw::ShiftAddress(s.hw, 0);
  Ctl(s, kC1, false);
  Wait(s, e.tTW);
  Ctl(s, kC0, false);
  Wait(s, e.tEA);
}

// EA back to normal before the power-down, whose strobe step would otherwise
// be a PROG pulse in program mode: at a run's end and before a difference's
// report powers down.
void EaOff(Session& s) {
  Ctl(s, kC0, true);
  Wait(s, tEAoff);
}

// The upper bank entered before its first address, by every run alike.
void BankStep(Session& s, uint32_t a) {
  if (a != kBankSize) return;
  Ctl(s, kC0, true);
  Wait(s, tBANKoff);
  Ctl(s, kC0, false);
  Wait(s, tBANKon);
}

// The byte at the address cycle just made: the bus at 0, the outputs enabled.
uint8_t ReadBack(Session& s, const Readback& r) {
  PutData(s, 0);
  Wait(s, r.tBUS);
  Ctl(s, kC1, false);
  Wait(s, r.tDO);
  const uint8_t v = hw::ReadDataByte(s.hw);
  Ctl(s, kC1, true);
  return v;
}

uint8_t ReadOne(Session& s, uint32_t a, const Readback& r) {
  Mcs48Address(s, a, 16);
  return ReadBack(s, r);
}

void ProgramOne(Session& s, uint32_t a, uint8_t d) {
  Mcs48Address(s, a, 0);
  Ctl(s, kC1, true);
  Wait(s, tBUSon);
  PutData(s, d);
  Wait(s, tDW);
  Ctl(s, kC3, false);
  Wait(s, tPW);
  Ctl(s, kC3, true);
  Wait(s, tWD);
}

}  // namespace

void D8748_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    DeviceProfile& p = s.profile;
    s.ui.InfoBox(T("Układ D8748/8749 wymaga Vea=18V\nOdczyt/Weryfikacja/Programowanie ustaw Vpp=21V \n\nUkład P8048/49/50 "
                   "wymaga Vea=12V\nOdczyt/Weryfikacja ustaw Vpp=15V        "));
    const Mcs48Chip* r = Mcs48Record(item.record);
    if (!r) return 31;
    const ChipRecord& chip = r->chip;
    SetBufferSize(s, chip.size);
    p.ChipPackage = chip.package;
    s.controls.lbAdapter = chip.adapter;
    p.DeviceType = r->maskRom ? DeviceType::Mcs48Rom : DeviceType::Mcs48;
    s.ui.InfoBox(T(chip.notice));
    s.hw.AddressBitsFixed = true;
    s.hw.AddressBits = chip.addressBits;
    s.hw.AddressTopBit = 1u << chip.addressBits;
    p.WriteCycleTicks = chip.writeCycle.count;
    p.ProgramPulseTicks = chip.programPulse.count;
    p.AddStep = 50;
    // The runs program and report at the chip address: no offset.
    s.controls.edOffset_enabled = false;
    return chip.dipPattern;
  });
}

void Mcs48Address(Session& s, uint32_t address, uint32_t mode) {
  PutData(s, 0);
  Wait(s, tBUSoff);
  Ctl(s, kC1, false);
  Wait(s, tWW);
  wire::ShiftOut(s, kWire, mode | ((address >> 8) & 0xF), 9);
  Ctl(s, kC1, true);
  PutData(s, static_cast<uint8_t>(address & 0xFF));
  Wait(s, tWW);
}

void Mcs48Read(Session& s) {
  frame::ReadPlan plan{T("Odczyt MCS-48/41      "), T("Odczytano OK")};
  plan.fill = 2;
  frame::Read(
      s, plan,
      [&s] {
        s.ui.ProcessMessages();
        Enter(s, kEnterRead);
      },
      [&s](uint32_t a) {
        BankStep(s, a);
        return ReadOne(s, a, kReadRead);
      },
      [&s] { EaOff(s); });
}

namespace {

// A compare run's read of address a: the bank stepped once, before the first
// read of the upper bank (a retried address reads again without it).
struct CompareReader {
  Session& s;
  const Readback& r;
  uint32_t last = UINT32_MAX;
  uint8_t operator()(uint32_t a) {
    if (a != last) BankStep(s, a);
    last = a;
    return ReadOne(s, a, r);
  }
};

}  // namespace

void Mcs48Verify(Session& s) {
  frame::VerifyPlan plan{T("Weryfikacja MCS-4xx "), kVerifyTries};
  plan.beforeReport = &EaOff;
  frame::Verify(
      s, plan, [&s] { Enter(s, kEnterVerify); }, CompareReader{s, kReadVerify}, [&s] { EaOff(s); });
}

// The blank check addresses the chip as the other runs do: the upper bank
// after the step. An erased cell reads 0x00.
void Mcs48BlankCheck(Session& s) {
  frame::BlankPlan plan{T("Test układu (0x00) MCS-48/41"), T("Układ pusty  ")};
  plan.erased = 0x00;
  plan.tries = kVerifyTries;
  plan.colour = GaugeColour::Green;
  plan.beforeReport = &EaOff;
  frame::BlankCheck(
      s, plan, [&s] { Enter(s, kEnterVerify); }, CompareReader{s, kReadBlank}, [&s] { EaOff(s); });
}

// Every byte (0xFF included) pulsed and read back until it holds; the
// closing verify finds the chip still powered.
void Mcs48Program(Session& s) {
  frame::ProgramPlan plan{T("Programowanie MCS-4xx")};
  plan.powerDownBeforeVerify = false;
  const auto write = [&s](uint32_t a) -> uint32_t {
    BankStep(s, a);
    frame::WriteWithRetries(
        s, frame::Unit::Byte, a, kProgramTries, [&s, a](int) { ProgramOne(s, a, s.buf.Get(a)); },
        [&s, a] {
          Mcs48Address(s, a, 16);
          Wait(s, tPH);
          return ReadBack(s, kReadProgram);
        },
        [&s] { EaOff(s); });
    return 1;
  };
  frame::Program(
      s, plan, [&s] { Enter(s, kEnterProgram); return true; }, write, [&s] { EaOff(s); },
      [](Session& s) {
        Mcs48Verify(s);
        hw::PowerDown(s.hw);
      });
}

}  // namespace tilvar
