#include "chips/mcs48/mcs48.h"
#include "chips/mcs48/mcs48_chips.h"

#include "chips/common/mcu_common.h"
#include "chips/common/parallel_common.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using mcu::Cancelled;
using parallel::Ctl;
using parallel::PutData;
using parallel::Wait;
using hw::kC0;
using hw::kC1;
using hw::kC3;

namespace {

enum class Run { Read, Verify, Blank, Program };

void CommonStart(Session& s, Run run) {
  hw::PowerUp(s.hw);
  Ctl(s, kC3, true);
  Wait(s, run == Run::Read || run == Run::Program ? 2000 : 1000);
  hw::ShiftAddress(s.hw, 0);
  Ctl(s, kC1, false);
  Wait(s, run == Run::Program ? 2500 : 2000);
  Ctl(s, kC0, false);
  Wait(s, run == Run::Read ? 1000 : 5000);
}

void CommonEnd(Session& s) {
  Ctl(s, kC0, true);
  Wait(s, 2000);
  hw::PowerDown(s.hw);
}

// Between the two 1 KiB banks, done by every run alike.
void BankStep(Session& s, uint32_t a, uint32_t count) {
  if (a != 1023 || a + 1 >= count) return;
  Ctl(s, kC0, true);
  Wait(s, 30000);
  Ctl(s, kC0, false);
  Wait(s, 5000);
}

uint8_t ReadOne(Session& s, uint32_t a, int32_t settle, int32_t serialWait) {
  Mcs48Address(s, a, 16);
  PutData(s, 0);
  Wait(s, settle);
  Ctl(s, kC1, false);
  Wait(s, serialWait);
  const uint8_t r = hw::ReadDataByte(s.hw);
  Ctl(s, kC1, true);
  return r;
}

// EA back to normal before an early power-down, whose strobe step would
// otherwise be a PROG pulse in program mode.
void EaOff(Session& s) {
  Ctl(s, kC0, true);
  Wait(s, 2000);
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
  hw::Port& port = s.hw.port;
  PutData(s, 0);
  Wait(s, 10);
  Ctl(s, kC1, false);
  Wait(s, 3000);
  const uint32_t v = mode | ((address >> 8) & 0xF);
  for (int bit = 8; bit >= 0; --bit) {
    port.DataShadow = ((v >> bit) & 1) ? (port.DataShadow | hw::kD1) : (port.DataShadow & ~hw::kD1);
    port.WriteData();
    Wait(s, 10);
    port.DataShadow |= hw::kD0;
    port.WriteData();
    Wait(s, 10);
    port.DataShadow &= ~hw::kD0;
    port.WriteData();
    Wait(s, 1);
  }
  Ctl(s, kC1, true);
  PutData(s, static_cast<uint8_t>(address & 0xFF));
  Wait(s, 3000);
}

void Mcs48Read(Session& s) {
  ChipBuffer& b = s.buf;
  ClearBuf(s, 2);
  SetProcessGauge(s, T("Odczyt MCS-48/41      "), static_cast<int>(b.DeviceSize), GaugeColour::Black);
  s.ui.ProcessMessages();
  CommonStart(s, Run::Read);
  bool cancelled = false;
  for (uint32_t a = 0; a < b.DeviceSize; ++a) {
    b.Set(a, ReadOne(s, a, 20, 5));
    SetGauge(s, static_cast<int>(a));
    if (Pump(s)) {
      cancelled = true;
      break;
    }
    BankStep(s, a, b.DeviceSize);
  }
  CommonEnd(s);
  if (cancelled) {
    Message(s, T("Anulowano odczyt "), kError);
    return;
  }
  Message(s, T("Odczytano OK"), kPlain);
  parallel::ShowReadTitle(s);
  b.DataLength = b.FullDeviceSize;
  b.DeviceSize = b.FullDeviceSize;
}

namespace {

// Verify and blank check: every address read up to five times until it
// equals want(a), the bank step before the upper bank.
template <class Want>
void CheckRun(Session& s, uint32_t count, Run run, Want want) {
  s.OperationFailed = 0;
  CommonStart(s, run);
  const int32_t settle = run == Run::Verify ? 50 : 10, serialWait = run == Run::Verify ? 10 : 5;
  bool stepped = false;
  parallel::CheckBytes(
      s, uint64_t{count} - 1, [&](uint64_t a) { return want(static_cast<uint32_t>(a)); },
      [&](uint64_t a) {
        if (a == 1024 && !stepped) {
          stepped = true;
          BankStep(s, 1023, count);
        }
        return ReadOne(s, static_cast<uint32_t>(a), settle, serialWait);
      },
      [&s](uint64_t a, uint8_t got) {
        EaOff(s);
        ReportMismatch(s, static_cast<uint32_t>(a), 0, got);
      });
  CommonEnd(s);
}

}  // namespace

void Mcs48Verify(Session& s) {
  const ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Weryfikacja MCS-4xx "), static_cast<int>(count) - 1, GaugeColour::Green);
  CheckRun(s, count, Run::Verify, [&b](uint32_t a) { return b.Get(a); });
  if (!s.OperationFailed && !s.VerifyAfterProgram) Message(s, T("Weryfikacja OK  "), kSuccess);
}

// The blank check addresses the chip as the other runs do: the upper bank
// after the step.
void Mcs48BlankCheck(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Test układu (0x00) MCS-48/41"), static_cast<int>(size) - 1, GaugeColour::Green);
  CheckRun(s, size, Run::Blank, [](uint32_t) { return uint8_t{0x00}; });
  if (!s.OperationFailed) Message(s, T("Układ pusty  "), kSuccess);
}

void Mcs48Program(Session& s) {
  const ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Programowanie MCS-4xx"), static_cast<int>(count), GaugeColour::Red);
  s.OperationFailed = 0;
  CommonStart(s, Run::Program);
  for (uint32_t a = 0; a < count; ++a) {
    const uint8_t d = b.Get(a);
    for (int n = 1;; ++n) {
      Mcs48Address(s, a, 0);
      Ctl(s, kC1, true);
      Wait(s, 10);
      PutData(s, d);
      Wait(s, 30);
      // PROG for 50 to 60 ms as the 8748H/8749H sheets ask (54.5 ms).
      Ctl(s, kC3, false);
      Wait(s, 30000);
      Wait(s, 25000);
      Wait(s, 10000);
      Ctl(s, kC3, true);
      Wait(s, 500);
      Mcs48Address(s, a, 16);
      Wait(s, 100);
      PutData(s, 0);
      Wait(s, 5);
      Ctl(s, kC1, false);
      Wait(s, 5);
      const uint8_t r = hw::ReadDataByte(s.hw);
      Ctl(s, kC1, true);
      if (r == d) break;
      if (n == 10) {
        // The byte programmed is at chip address a.
        EaOff(s);
        ReportMismatch(s, a, 0, r);
        s.OperationFailed = 1;
        return;
      }
    }
    if (Cancelled(s, static_cast<int>(a), T("Anulowano wykonanie "))) {
      CommonEnd(s);
      return;
    }
    BankStep(s, a, count);
  }
  Ctl(s, kC0, true);
  Wait(s, 2000);
  s.VerifyAfterProgram = true;
  Mcs48Verify(s);
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

}  // namespace tilvar
