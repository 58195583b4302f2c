#include "chips/eeprom/eeprom.h"
#include "chips/common/page_write.h"

#include <algorithm>

#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "core/panel_hooks.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

// ---------------------------------------------------------------- selection

namespace {

struct Item28 {
  int32_t tag;
  uint32_t size;
  int32_t package;
  int dipPattern;
  uint32_t sector;    // page size (DeviceType 7)
  bool swap;          // A14 at the socket's A15
  bool slow;          // NMOS Xicor/Exel parts: tWP 500, tWC 10000
};

constexpr Item28 kM28C[] = {
    {1, 0x2000, 28, 5, 0, false, false},     {2, 0x4000, 28, 5, 0, false, false},
    {3, 0x8000, 28, 25, 0, true, false},     {4, 0x10000, 28, 7, 0, false, false},
    {5, 0x20000, 32, 7, 0, false, false},    {6, 0x40000, 32, 7, 0, false, false},
    {7, 0x80000, 32, 19, 0, false, false},   {8, 0x800, 28, 5, 0, false, false},
    {9, 0x800, 2816, 26, 0, false, false},   {10, 0x800, 2816, 26, 0, false, true},
    {11, 0x2000, 28, 5, 0, false, true},     {12, 0x200, 2816, 26, 0, false, true},
    {13, 0x400, 2816, 26, 0, false, true},
};

constexpr Item28 kAT28C[] = {
    {101, 0x2000, 28, 5, 64, false, false},   {102, 0x8000, 28, 25, 64, true, false},
    {103, 0x10000, 32, 7, 128, false, false}, {104, 0x20000, 32, 7, 128, false, false},
    {105, 0x40000, 32, 7, 256, false, false}, {106, 0x80000, 32, 19, 256, false, false},
};

template <size_t N>
const Item28* Find(const Item28 (&items)[N], int32_t tag) {
  for (const Item28& e : items)
    if (e.tag == tag) return &e;
  return nullptr;
}

// Size, package, page and address wiring of an item; the switch pattern.
int Apply(Session& s, const Item28* e) {
  if (!e) return s.profile.DipPattern;
  SetBufferSize(s, e->size);
  s.profile.ChipPackage = e->package;
  if (e->sector) s.profile.SectorSize = static_cast<int32_t>(e->sector);
  if (e->swap) {
    s.hw.AddressBitsFixed = true;
    s.hw.AddressSwap = true;
    s.hw.AddressBits = 15;
  }
  return e->dipPattern;
}

constexpr int32_t kPageSizes[] = {64, 128, 256, 512, 1024, 2048};

}  // namespace

void M28C_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [](Session& s) {
    DeviceProfile& p = s.profile;
    p.ProgramPulseTicks = 120;
    p.WriteCycleTicks = 1000;
    const Item28* e = Find(kM28C, p.DeviceVariant);
    const int pattern = Apply(s, e);
    if (e && e->slow) {
      p.ProgramPulseTicks = 500;
      p.WriteCycleTicks = 10000;
    }
    p.DeviceType = DeviceType::Eeprom28C;
    p.Epr64Mode = true;
    return pattern;
  });
}

void AT28Cxxx_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [](Session& s) {
    DeviceProfile& p = s.profile;
    p.ChipPackage = 32;
    const int pattern = Apply(s, Find(kAT28C, p.DeviceVariant));
    p.DeviceType = DeviceType::EepromPage;
    p.ProgramPulseTicks = 2;
    p.WriteCycleTicks = 10000;
    p.Epr64Mode = true;
    // The page write puts buffer index i at chip address i: an offset would
    // only shift the verify that follows it.
    if (p.DeviceVariant != 0) {
      s.buf.BufferOffset = 0;
      s.controls.edOffset = "0";
      s.controls.edOffset_enabled = false;
    }
    return pattern;
  });
}

void cbSsizeChange(Session& s, int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kPageSizes))) return;
  s.profile.SectorSize = kPageSizes[index];
  winstat(s);
}

// ------------------------------------------------------------ byte write

namespace {

// The longest write cycle of these parts (10 ms) with room to spare, and the
// step of the DATA polling reads.
constexpr int32_t kReadyLimit = 15000;
constexpr int32_t kReadyStep = 500;

struct ByteWrite {
  int32_t p;   // strobe width, never grows
  int32_t w;   // recovery wait, grows by 1000 per failed write up to 15000
};

// One write of d at a chip address, then the read-back once the chip's write
// cycle is over.
uint8_t WriteOnce(Session& s, uint32_t chipAddress, uint8_t d, const ByteWrite& bw) {
  Ctl(s, kC3, false);
  hw::ShiftOut(s.hw, chipAddress, 2);
  hw::WriteDataByte(s.hw, d, 2);
  hw::StrobePulse(s.hw, bw.p);
  Wait(s, bw.w);
  Wait(s, 2);
  PutData(s, 0);
  Ctl(s, kC1, false);
  uint8_t got = hw::ReadDataByte(s.hw);
  for (int32_t waited = 0; ((got ^ d) & 0x80) && waited < kReadyLimit; waited += kReadyStep) {
    Wait(s, kReadyStep);
    got = hw::ReadDataByte(s.hw);
  }
  return got;
}

// Writes until the byte reads back; the 26th failed write goes to report().
template <class Report>
bool WriteByte(Session& s, ByteWrite& bw, uint32_t chipAddress, uint8_t d, Report report) {
  for (int n = 1;; ++n) {
    const uint8_t got = WriteOnce(s, chipAddress, d, bw);
    if (got == d) {
      NotePeak(s, Peak::Loop, n);
      NotePeak(s, Peak::Twc, bw.w);
      return true;
    }
    if (n > 25) {
      report(got);
      s.OperationFailed = 1;
      return false;
    }
    if (bw.w < 15000) bw.w = std::min(bw.w + 1000, 15000);
  }
}

}  // namespace

uint8_t EepromWaitReady(Session& s, uint32_t address, uint8_t value) {
  hw::ShiftAddress(s.hw, address);
  uint8_t got = hw::ReadDataByte(s.hw);
  for (int32_t waited = 0; ((got ^ value) & 0x80) && waited < kReadyLimit; waited += kReadyStep) {
    Wait(s, kReadyStep);
    got = hw::ReadDataByte(s.hw);
  }
  return got;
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
    // Only the loaded bytes: the chip keeps the rest of the page.
    page.start = start;
    page.count = std::min(pageSize, count - start);
    for (uint32_t i = 0; i < page.count; ++i) page.bytes[i] = b.Get(start + i);
    for (int attempt = 0; attempt < 15; ++attempt) {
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
