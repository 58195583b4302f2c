#include "chips/sector_write/sector_write.h"

#include <algorithm>
#include "chips/sector_write/sector_write_chips.h"
#include "chips/common/id_values.h"

#include "chips/common/show_id.h"
#include "chips/common/page_write.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/wire.h"
#include "chips/sector_write/sector_write_timing.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/run_range.h"
#include "hw/clock.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace sector_write_timing;

namespace {

void Strobe(Session& s, bool on) { Ctl(s, kC3, on); }

// The address shifted as ShiftAddress shifts it, leaving data bit 1 as the
// last bit left it: the next write is the bus-mode byte.
void ShiftKeepingD1(Session& s, uint32_t address) {
  hw::Port& port = s.hw.port;
  SerialMode(s);
  const int32_t bits = s.hw.AddressBits;
  uint32_t mask = s.hw.AddressTopBit;
  for (int32_t n = bits < 0 ? 0 : bits + 1; n > 0 && mask != 0; --n, mask >>= 1) {
    port.DataShadow = (address & mask) ? (port.DataShadow | hw::kD1) : (port.DataShadow & ~hw::kD1);
    port.WriteData();
    port.DataShadow |= hw::kD0;
    port.WriteData();
    port.DataShadow &= ~hw::kD0;
    port.WriteData();
  }
}

enum class CycleKind { Sector, Id, IdExit };

// One write cycle: the address shifted in, the byte on the bus, one /WE pulse.
void WriteCycle(Session& s, uint32_t address, uint8_t data, CycleKind kind) {
  ShiftKeepingD1(s, address);
  BusMode(s);
  PutData(s, data);
  if (kind == CycleKind::Id) Wait(s, tDSid);
  Strobe(s, true);
  Wait(s, kind == CycleKind::Sector ? tWPsector : tWPid);
  Strobe(s, false);
}

struct Cmd {
  uint32_t address;
  uint8_t data;
};
constexpr Cmd kChipErase[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                              {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x10}};
constexpr Cmd kIdAtmel[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}};
constexpr Cmd kIdWinbond[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                              {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x60}};
constexpr Cmd kIdExit[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xF0}};

template <size_t N>
void Send(Session& s, const Cmd (&cmds)[N], CycleKind kind) {
  for (const Cmd& c : cmds) WriteCycle(s, c.address, c.data, kind);
}

uint8_t ReadAt(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address);
  return hw::ReadDataByte(s.hw);
}

// The ID exit (AA/55/F0), the chip's recovery, the board off, the codes shown.
void LeaveIdMode(Session& s, CycleKind kind, uint8_t maker, uint8_t device) {
  Wait(s, tIdExitBefore);
  Send(s, kIdExit, kind);
  Wait(s, tIdExit);
  hw::PowerDown(s.hw);
  ShowChipId8(s, maker, device);
}

// The chip's bytes of the page from index `from` on.
void ReadChipBytes(Session& s, EepromPage& page, uint32_t from) {
  Ctl(s, kC1, false);
  for (uint32_t i = from; i < page.count; ++i) page.bytes[i] = ReadAt(s, AdapterAddress(s, page.start + i));
}

}  // namespace

void AT29C_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const SectorWriteChip* r = SectorWriteRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    DeviceProfile& p = s.profile;
    p.DeviceType = r->type;
    p.ProgramPulseTicks = chip.programPulse.count;
    p.WriteCycleTicks = chip.writeCycle.count;
    p.Epr64Mode = true;
    s.buf.BufferOffset = 0;
    p.ChipPackage = chip.package;
    // The disabled AT29LV items keep the size and sector they find.
    if (chip.size != 0) {
      SetBufferSize(s, chip.size);
      p.SectorSize = static_cast<int32_t>(chip.page);
    }
    if (*chip.notice) s.ui.InfoBox(T(chip.notice));
    // The sector runs write buffer index i to chip address i.
    s.controls.edOffset = "0";
    s.controls.edOffset_enabled = false;
    s.ui.NoticeBox(T(kInterferenceWarning));
    return chip.dipPattern;
  });
}

void SectorProgram(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t sector = s.profile.SectorSize > 0 ? static_cast<uint32_t>(s.profile.SectorSize) : 0;
  if (b.DeviceSize == 0 || sector == 0 || sector > sizeof(EepromPage::bytes) || b.DeviceSize % sector != 0) {
    Message(s, T("Nieznany rozmiar sektora układu - wybierz układ ponownie"), kError);
    return;
  }
  const uint32_t count = RunCount(b);
  if (count == 0) return;
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>((count - 1) / sector), GaugeColour::Red);
  s.controls.lbLoopPeak = T("  Sektor ");
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  // Whole sectors, past the loaded bytes too: the chip erases every byte of
  // a sector it writes, so a byte not loaded would become 0xFF. Past the
  // file, the chip's own bytes go back: a short file leaves the rest alone.
  EepromPage page;
  page.count = sector;
  int counter = 0;
  bool failed = false;
  for (uint32_t start = 0; start < count; start += sector) {
    if (frame::NextWritten(s, start, count) >= start + sector) continue;  // the chip holds this sector
    page.start = start;
    const uint32_t loaded = std::min(sector, count - start);
    for (uint32_t i = 0; i < loaded; ++i) page.bytes[i] = b[start + i];
    if (loaded < sector) ReadChipBytes(s, page, loaded);
    bool good = false;
    for (int attempt = 0; attempt < kSectorAttempts && !good; ++attempt) {
      hw::ShiftAddress(s.hw, 0xFFFFFF);
      Wait(s, tPU);
      hw::ChangePriority(true);
      At28WritePage(s, page);
      hw::ChangePriority(false);
      Wait(s, Ticks{s.profile.WriteCycleTicks});
      good = At28CheckPage(s, page);
    }
    if (!good) {
      failed = true;
      break;
    }
    s.ui.SetPeakText(Peak::Loop, Format(" %d ", counter));
    if (CancelledAt(s, static_cast<uint32_t>(counter))) {
      failed = true;
      break;
    }
    ++counter;
  }
  if (failed) {
    s.OperationFailed = 1;
    AbortWithMessage(s, Format(T(" Błąd: Zapisu sektora %d "), counter));
    return;
  }
  GenericVerifyAfterProgram(s);
}

void SectorChipErase(Session& s) {
  SetProcessGauge(s, T("Czas kasowania układu 60 sek  "), kErasePolls, GaugeColour::Red);
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  Wait(s, tPU);
  hw::ChangePriority(true);
  Send(s, kChipErase, CycleKind::Sector);
  hw::ChangePriority(false);
  BusMode(s);
  s.OperationFailed = 1;
  bool cancelled = false;
  for (int k = 0; k < kErasePolls; ++k) {
    if ((cancelled = frame::Stopped(s, static_cast<uint32_t>(k)))) break;
    Wait(s, tPoll);
    if (StatusByte(s) & 0x80) {
      s.OperationFailed = 0;
      break;
    }
    s.ui.SetPeakText(Peak::Loop, Format(T(" %.1f sek"), k * 0.01));
  }
  // The verdict once the chip is off the supply; an erase that never ended
  // is a failure, not a success.
  hw::PowerDown(s.hw);
  if (cancelled) {
    Message(s, T("Anulowano wykonanie "), kError);
  } else if (s.OperationFailed) {
    Message(s, T("Błąd (zły czas kasowania) "), kError);
  } else {
    Message(s, T("Skasowano układ-kontrola DQ7"), kSuccess);
  }
}

void SectorIdAtmel(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  Wait(s, tPUid);
  Send(s, kIdAtmel, CycleKind::Id);
  Wait(s, tIdEntryAtmel);
  const uint8_t m = ReadAt(s, 0);
  const uint8_t d = ReadAt(s, 1);
  IdValuesOf(s).BootLockBottom = ReadAt(s, 2);
  IdValuesOf(s).BootLockTop = ReadAt(s, 0xFFFFF2);
  LeaveIdMode(s, CycleKind::IdExit, m, d);
}

void SectorIdWinbond(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Wait(s, tPUid);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  Send(s, kIdWinbond, CycleKind::Id);
  Wait(s, tIdEntryWinbond);
  const uint8_t m = ReadAt(s, 0);
  const uint8_t d = ReadAt(s, 1);
  LeaveIdMode(s, CycleKind::Id, m, d);
}

}  // namespace tilvar
