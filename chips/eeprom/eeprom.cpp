#include "chips/eeprom/eeprom.h"
#include "chips/eeprom/eeprom_chips.h"
#include "chips/eeprom/eeprom_timing.h"
#include "chips/common/page_write.h"

#include <algorithm>

#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "core/panel_hooks.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace eeprom_timing;

// ---------------------------------------------------------------- selection

namespace {

constexpr int32_t kPageSizes[] = {64, 128, 256, 512, 1024, 2048};

}  // namespace

void SelectEepromRam(Session& s, const MenuItem& item, DeviceType type,
                     void (*then)(Session&, const EepromRamChip&)) {
  SelectionFrame(s, item, [&item, type, then](Session& s) {
    DeviceProfile& p = s.profile;
    const EepromRamChip* r = EepromRamRecord(item.record);
    if (!r) return p.DipPattern;
    const ChipRecord& chip = r->chip;
    p.DeviceType = type;
    SetBufferSize(s, chip.size);
    p.ChipPackage = chip.package;
    if (chip.addressBits) {
      s.hw.AddressBitsFixed = true;
      s.hw.AddressBits = chip.addressBits;
    }
    s.hw.AddressSwap = r->addressSwap;
    p.Pin28Mode = r->pin28Mode;
    p.Pin30Mode = r->pin30Mode;
    p.ProgramPulseTicks = chip.programPulse.count;
    p.WriteCycleTicks = chip.writeCycle.count;
    p.Epr64Mode = true;
    if (then) then(s, *r);
    return chip.dipPattern;
  });
}

void M28C_Click(Session& s, const MenuItem& item) { SelectEepromRam(s, item, DeviceType::Eeprom28C); }

void AT28Cxxx_Click(Session& s, const MenuItem& item) {
  SelectEepromRam(s, item, DeviceType::EepromPage, [](Session& s, const EepromRamChip& r) {
    s.profile.SectorSize = static_cast<int32_t>(r.chip.page);
    // The page write puts buffer index i at chip address i: an offset would
    // only shift the verify that follows it.
    s.buf.BufferOffset = 0;
    s.controls.edOffset = "0";
    s.controls.edOffset_enabled = false;
  });
}

void cbSsizeChange(Session& s, int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kPageSizes))) return;
  s.profile.SectorSize = kPageSizes[index];
  winstat(s);
}

// ------------------------------------------------------------ byte write

namespace {

struct ByteWrite {
  int32_t p;   // strobe width, never grows
  int32_t w;   // recovery wait, grows by tWCstep per failed write up to tPollLimit
};

// DATA polling at the address shifted last: DQ7 reads as the byte's once the
// write cycle is over (or tPollLimit has passed).
uint8_t PollReady(Session& s, uint8_t value) {
  uint8_t got = hw::ReadDataByte(s.hw);
  for (int32_t waited = 0; ((got ^ value) & 0x80) && waited < tPollLimit.count; waited += tPoll.count) {
    Wait(s, tPoll);
    got = hw::ReadDataByte(s.hw);
  }
  return got;
}

// One write of d at a chip address, then the read-back once the chip's write
// cycle is over.
uint8_t WriteOnce(Session& s, uint32_t chipAddress, uint8_t d, const ByteWrite& bw) {
  Ctl(s, kC3, false);
  hw::ShiftOut(s.hw, chipAddress, tAS.count);
  hw::WriteDataByte(s.hw, d, tDS.count);
  hw::StrobePulse(s.hw, bw.p);
  Wait(s, bw.w);
  Wait(s, tDH);
  PutData(s, 0);
  Ctl(s, kC1, false);
  return PollReady(s, d);
}

// Writes until the byte reads back; the last failed write goes to report().
template <class Report>
bool WriteByte(Session& s, ByteWrite& bw, uint32_t chipAddress, uint8_t d, Report report) {
  for (int n = 1;; ++n) {
    const uint8_t got = WriteOnce(s, chipAddress, d, bw);
    if (got == d) {
      NotePeak(s, Peak::Loop, n);
      NotePeak(s, Peak::Twc, bw.w);
      return true;
    }
    if (n >= kByteWrites) {
      report(got);
      s.OperationFailed = 1;
      return false;
    }
    if (bw.w < tPollLimit.count) bw.w = std::min(bw.w + tWCstep.count, tPollLimit.count);
  }
}

}  // namespace

uint8_t EepromWaitReady(Session& s, uint32_t address, uint8_t value) {
  hw::ShiftAddress(s.hw, address);
  return PollReady(s, value);
}

void EepromByteProgram(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t count = OpenProgramRun(s);
  if (count == 0) return;
  ByteWrite bw{s.profile.ProgramPulseTicks, s.profile.WriteCycleTicks};
  s.OperationFailed = 0;
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  const uint32_t offset = b.BufferOffset;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t d = b.Get(i);
    if (!(d == 0xFF && s.profile.Skip0xFF)) {
      const bool ok = WriteByte(s, bw, AdapterAddress(s, offset + i), d,
                                [&](uint8_t got) { ReportMismatch(s, i, offset, got); });
      if (!ok) break;
    }
    if (CancelledAt(s, i)) break;
  }
  GenericVerifyAfterProgram(s);
  b.DeviceSize = b.FullDeviceSize;
}

void EepromSetFF(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t size = b.FullDeviceSize;
  if (size == 0) return;
  SetProcessGauge(s, T("Ustaw FF "), static_cast<int>(size), GaugeColour::Red);
  ByteWrite bw{s.profile.ProgramPulseTicks, s.profile.WriteCycleTicks};
  s.OperationFailed = 0;
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  // The whole chip from address 0, whatever the offset.
  for (uint32_t a = 0; a < size; ++a) {
    if (!WriteByte(s, bw, AdapterAddress(s, a), 0xFF, [&](uint8_t got) { AbortWithMessage(s, MismatchText(a, got, 0xFF)); }))
      break;
    if (CancelledAt(s, a)) break;
  }
  hw::PowerDown(s.hw);
}

// ------------------------------------------------------------ page write

void At28PageProgram(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  // Buffer index i goes to chip address i (the selection disables the offset).
  if (b.BufferOffset != 0) {
    b.BufferOffset = 0;
    s.controls.edOffset = "0";
  }
  const uint32_t count = RunCount(b);
  if (count == 0) return;
  const uint32_t pageSize = static_cast<uint32_t>(std::clamp(s.profile.SectorSize, 1, 2048));
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>((count - 1) / pageSize), GaugeColour::Red);
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  int pageNumber = 0;
  EepromPage page;
  for (uint32_t start = 0; start < count; start += pageSize) {
    if (frame::NextWritten(s, start, count) >= start + pageSize) continue;  // the chip holds this page
    // Only the loaded bytes: the chip keeps the rest of the page.
    page.start = start;
    page.count = std::min(pageSize, count - start);
    for (uint32_t i = 0; i < page.count; ++i) page.bytes[i] = b.Get(start + i);
    for (int attempt = 0; attempt < kPageWrites; ++attempt) {
      hw::ChangePriority(true);
      At28WritePage(s, page);
      hw::ChangePriority(false);
      Wait(s, s.profile.WriteCycleTicks);
      const uint32_t last = page.start + page.count - 1;
      EepromWaitReady(s, AdapterAddress(s, last), page.bytes[page.count - 1]);
      s.OperationFailed = At28CheckPage(s, page) ? 0 : 1;
      if (!s.OperationFailed) break;
    }
    if (s.OperationFailed) break;
    if (CancelledAt(s, static_cast<uint32_t>(pageNumber))) break;
    ++pageNumber;
  }
  if (s.OperationFailed) {
    AbortWithMessage(s, Format(T(" Błąd: Zapisu sektora %d "), pageNumber));
  } else {
    GenericVerifyAfterProgram(s);
  }
  hw::PowerDown(s.hw);
}

}  // namespace tilvar
