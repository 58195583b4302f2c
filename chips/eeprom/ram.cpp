#include "chips/eeprom/ram.h"
#include "chips/eeprom/eeprom.h"
#include "chips/eeprom/eeprom_timing.h"

#include <random>

#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace eeprom_timing;

void SRAM_Click(Session& s, const MenuItem& item) {
  SelectEepromRam(s, item, DeviceType::Sram, [](Session& s, const EepromRamChip&) {
    // The test needs no file: the Program command refuses an empty buffer.
    s.controls.edOffset_enabled = false;
    s.buf.DataLength = s.buf.DeviceSize;
  });
}

void DS12XX_Click(Session& s, const MenuItem& item) { SelectEepromRam(s, item, DeviceType::Nvram); }

uint32_t SramAddress(const Session& s, uint32_t index) {
  uint32_t a = s.hw.AddressSwap ? hw::RemapAddress(index) : index;
  if (s.profile.Pin28Mode) a |= 0x2000;
  if (s.profile.Pin30Mode) a |= 0x20000;
  return a;
}

// ------------------------------------------------------------------ SRAM

namespace {

// Writes every byte of the buffer with a read-back, then verifies them all.
void WriteAndVerify(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t size = b.DeviceSize;
  s.OperationFailed = 0;
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t want = b.Get(i);
    const uint32_t address = SramAddress(s, i);
    for (int n = 1;; ++n) {
      hw::ShiftAddress(s.hw, address);
      Ctl(s, kC1, true);
      PutData(s, want);
      Ctl(s, kC3, true);
      Wait(s, tWPsram);
      Ctl(s, kC3, false);
      Wait(s, tWR);
      PutData(s, 0);
      Ctl(s, kC1, false);
      const uint8_t got = hw::ReadDataByte(s.hw);
      if (got == want) break;
      if (n == kSramWrites) {
        ReportMismatch(s, i, 0, got);
        s.OperationFailed = 1;
        return;
      }
    }
    // Cancel here too: the verify's gauge would clear a request made now.
    if (CancelledAt(s, i)) return;
  }
  Ctl(s, kC3, false);
  Ctl(s, kC1, false);
  SetProcessGauge(s, T(" Weryfikacja SRAM"), static_cast<int>(size), GaugeColour::Green);
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t want = b.Get(i);
    for (int n = 1;; ++n) {
      hw::ShiftAddress(s.hw, SramAddress(s, i));
      const uint8_t got = hw::ReadDataByte(s.hw);
      if (got == want) break;
      if (n == kSramReads) {
        ReportMismatch(s, i, 0, got);
        s.OperationFailed = 1;
        return;
      }
    }
    if (CancelledAt(s, i)) return;
  }
}

}  // namespace

void SramTest(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t size = b.DeviceSize;
  if (size == 0) return;
  SetProcessGauge(s, T(" Test#1 SRAM     "), static_cast<int>(size), GaugeColour::Red);
  hw::PowerUp(s.hw);
  for (uint32_t i = 0; i < size; ++i) b.Set(i, (i & 1) ? 0x55 : 0xAA);
  WriteAndVerify(s);
  if (!s.OperationFailed) {
    SetProcessGauge(s, T(" Test#2 SRAM     "), static_cast<int>(size), GaugeColour::Red);
    hw::PowerUp(s.hw);
    std::random_device seed;
    std::minstd_rand random(seed());
    for (uint32_t i = 0; i < size; ++i) b.Set(i, static_cast<uint8_t>(random()));
    WriteAndVerify(s);
  }
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Test układu OK"), kSuccess);
}

// ----------------------------------------------------------------- NVRAM

void NvramProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  s.OperationFailed = 0;
  // Every byte written and read back (none skipped): a failed write waits
  // longer the next time.
  ChipBuffer& b = s.buf;
  ProgramIndexes(
      s, RunCount(b), b.BufferOffset, false, true, Retry{kNvramWrites, 0, tWCnvStep.count, tWCnvLimit.count},
      [&b](uint32_t i) { return b.Get(i); },
      [&s](uint32_t address, uint8_t want, int32_t twp, int32_t twc) {
        Ctl(s, kC3, false);
        hw::ShiftOut(s.hw, hw::RemapAddress(address), tNone.count);
        Wait(s, tASnv);
        hw::WriteDataByte(s.hw, want, tNone.count);
        Wait(s, tDSnv);
        hw::StrobePulse(s.hw, twp);
        Wait(s, twc);
        Wait(s, tDH);
        PutData(s, 0);
        Ctl(s, kC1, false);
        return hw::ReadDataByte(s.hw);
      },
      [&s, &b](uint32_t i, uint8_t got) { ReportMismatch(s, i, b.BufferOffset, got); });
  GenericVerifyAfterProgram(s);
  b.DeviceSize = b.FullDeviceSize;
}

}  // namespace tilvar
