#include "chips/eeprom/ram.h"
#include "chips/eeprom/eeprom.h"

#include <random>

#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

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
      Wait(s, 2);
      Ctl(s, kC3, false);
      Wait(s, 7);
      PutData(s, 0);
      Ctl(s, kC1, false);
      const uint8_t got = hw::ReadDataByte(s.hw);
      if (got == want) break;
      if (n == 5) {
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
      if (n == 10) {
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
  ChipBuffer& b = s.buf;
  const uint32_t count = OpenProgramRun(s);
  if (count == 0) return;
  hw::PowerUp(s.hw);
  s.OperationFailed = 0;
  const uint32_t offset = b.BufferOffset;
  for (uint32_t i = 0; i < count && !s.OperationFailed; ++i) {
    const uint8_t want = b.Get(i);
    int32_t t = s.profile.WriteCycleTicks;
    for (int n = 1;; ++n) {
      Ctl(s, kC3, false);
      hw::ShiftOut(s.hw, hw::RemapAddress(i + offset), 0);
      Wait(s, 1);
      hw::WriteDataByte(s.hw, want, 0);
      Wait(s, 1);
      hw::StrobePulse(s.hw, s.profile.ProgramPulseTicks);
      Wait(s, t);
      Wait(s, 2);
      PutData(s, 0);
      Ctl(s, kC1, false);
      const uint8_t got = hw::ReadDataByte(s.hw);
      if (got == want) break;
      if (n == 10) {
        ReportMismatch(s, i, offset, got);
        s.OperationFailed = 1;
        break;
      }
      t = std::min(t + 5, 100);
    }
    if (s.OperationFailed) break;
    if (CancelledAt(s, i)) break;
  }
  GenericVerifyAfterProgram(s);
  b.DeviceSize = b.FullDeviceSize;
}

}  // namespace tilvar
