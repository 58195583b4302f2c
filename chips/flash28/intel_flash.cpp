#include "chips/flash28/intel_flash.h"
#include "chips/flash28/flash28_state.h"

#include "chips/common/show_id.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

namespace {

void Vpp(Session& s, bool on) { Ctl(s, kC0, !on); }

// The data sheets' worst cases are well below these: a byte program within a
// few hundred microseconds, a block erase within seconds.
constexpr double kProgramLimitSeconds = 0.005;
constexpr double kEraseLimitSeconds = 30.0;

// A command cycle at the address in the register: data, strobe.
void Command(Session& s, uint8_t command, int32_t width) {
  hw::WriteDataByte(s.hw, command, 0);
  hw::StrobePulse(s.hw, width);
}

// Block layouts as runs of equal blocks from address 0 (count, size), the
// way the data sheets draw them.
struct BlockRun {
  int count;
  uint32_t size;
};
struct Layout {
  BlockRun runs[4];
  bool top;   // the runs are laid from the chip's top end down
};
constexpr uint32_t K = 1024;
// Index: the item's block layout (the selection keeps it per Tag).
constexpr Layout kLayouts[20] = {
    {{{1, 112 * K}, {2, 4 * K}, {1, 8 * K}}, false},                      // 0 28F001BX-T
    {{{1, 8 * K}, {2, 4 * K}, {1, 112 * K}}, false},                      // 1 28F001BX-B
    {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, true},        // 2 boot block, top
    {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, false},       // 3 boot block, bottom
    {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, true},        // 4
    {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, false},       // 5
    {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, true},        // 6
    {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, false},       // 7
    {{{8, 8 * K}, {64, 64 * K}}, true},                                   // 8 parameter blocks, top
    {{{8, 8 * K}, {64, 64 * K}}, false},                                  // 9 parameter blocks, bottom
    {{{8, 8 * K}, {64, 64 * K}}, false},                                  // 10
    {{{8, 8 * K}, {64, 64 * K}}, true},                                   // 11
    {{{8, 8 * K}, {64, 64 * K}}, false},                                  // 12
    {{{8, 8 * K}, {64, 64 * K}}, true},                                   // 13
    {{{8, 8 * K}, {64, 64 * K}}, false},                                  // 14
    {{{8, 8 * K}, {64, 64 * K}}, true},                                   // 15
    {{{64, 64 * K}}, false},                                              // 16 flash file, uniform
    {{{64, 64 * K}}, false},                                              // 17
    {{{64, 64 * K}}, false},                                              // 18
    {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, true},        // 19 28F002BC-T
};

}  // namespace

std::vector<uint32_t> IntelBlockStarts(int layout, uint32_t size) {
  std::vector<uint32_t> sizes;  // block sizes, from the end the runs start at
  if (layout < 0 || layout >= 20 || size == 0) return {0};
  const Layout& l = kLayouts[layout];
  uint32_t covered = 0;
  for (const BlockRun& r : l.runs) {
    for (int i = 0; i < r.count && covered < size; ++i) {
      const uint32_t len = std::min(r.size, size - covered);
      sizes.push_back(len);
      covered += len;
    }
  }
  std::vector<uint32_t> starts;
  if (l.top) {
    uint32_t end = size;
    for (uint32_t len : sizes) {
      end -= len;
      starts.insert(starts.begin(), end);
    }
  } else {
    uint32_t a = 0;
    for (uint32_t len : sizes) {
      starts.push_back(a);
      a += len;
    }
  }
  return starts;
}


// ---------------------------------------------------------------------------
// Selection

namespace {

struct IntelItem {
  int32_t tag;
  uint32_t size;
  int layout;
  int32_t package;  // 0: the family's 48
};
constexpr IntelItem kIntelItems[] = {
    {101, 0x40000, 2, 0},      {102, 0x40000, 3, 0},      {103, 0x80000, 4, 0},      {104, 0x80000, 5, 0},
    {105, 0x100000, 6, 0},     {106, 0x100000, 7, 0},     {107, 0x200000, 8, 0},     {108, 0x200000, 9, 0},
    {121, 0x80000, 10, 0},     {122, 0x80000, 11, 0},     {123, 0x100000, 12, 0},    {124, 0x100000, 13, 0},
    {125, 0x200000, 14, 0},    {126, 0x200000, 15, 0},    {141, 0x80000, 10, 8749},  {142, 0x80000, 11, 8749},
    {143, 0x100000, 12, 8749}, {144, 0x100000, 13, 8749}, {161, 0x80000, 16, 8749},  {162, 0x100000, 17, 8749},
    {163, 0x200000, 18, 8749}, {164, 0x40000, 19, 8749},  {201, 0x20000, 0, 28001},  {202, 0x20000, 1, 28001},
};

}  // namespace

void i28Fx00_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    s.profile.ChipPackage = 48;
    int dip = 20;
    const char* adapter = T(" TSOP40 lub PSOP44 ");
    for (const IntelItem& it : kIntelItems) {
      if (it.tag != item.tag) continue;
      SetBufferSize(s, it.size);
      Flash28Of(s).BlockList = it.layout;
      if (it.package) s.profile.ChipPackage = it.package;
    }
    if (item.tag == 164) adapter = T("i28F002BC DIP40 ");
    if (item.tag == 201 || item.tag == 202) {
      dip = 30;
      s.ui.InfoBox(T("Układ 28F001BX-x\n\nZałóż dodatkową zworę JP1\nZwora ta połączy DIP1 z DIP30\ngłównej "
                     "podstawki układu scalonego\n\n(Zwora oznaczona kolorem czerwonym)  "));
      s.profile.JumperReminder = true;
    }
    if (item.tag == 0) return dip;
    s.controls.lbAdapter = adapter;
    s.profile.Skip0xFF = true;
    DeviceProfile& p = s.profile;
    p.DeviceType = DeviceType::IntelFlash;
    p.ProgramPulseTicks = 3;
    p.WriteCycleTicks = 20;
    p.Epr64Mode = true;
    return dip;
  });
}

void cbMemMapClick(Session& s, bool checked) {
  s.controls.cbMemMap = checked;
  s.profile.MemMapFlag = checked;
}

// ---------------------------------------------------------------------------
// Program

void IntelProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  Vpp(s, true);
  Wait(s, 500);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  bool stop = false;
  for (uint32_t i = 0; i < count && !stop; ++i) {
    const uint8_t d = b[i];
    if (!(d == 0xFF && s.profile.Skip0xFF)) {
      for (int n = 1;; ++n) {
        hw::ShiftOut(s.hw, b.BufferOffset + i, 0);
        hw::WriteDataByte(s.hw, 0x40, 0);
        Wait(s, 2);
        hw::StrobePulse(s.hw, 2);
        Wait(s, 2);
        hw::WriteDataByte(s.hw, d, 0);
        Wait(s, 2);
        hw::StrobePulse(s.hw, s.profile.ProgramPulseTicks);
        Wait(s, s.profile.WriteCycleTicks);
        PutData(s, 0);
        const intel::Programmed r = intel::ProgramStatus(s, n, 10);
        if (r == intel::Programmed::Stop) stop = true;
        if (r != intel::Programmed::Retry) break;
        // The error bit stays set until cleared: without 0x50 every later
        // attempt would read it again.
        Command(s, 0x50, 2);
        Wait(s, 2);
      }
    }
    if (!stop && CancelledAt(s, i)) stop = true;
  }
  Vpp(s, false);
  Wait(s, 1000);
  FinishProgram(s, s.OperationFailed ? RunEnd::Mismatch : RunEnd::Done, saved);
}

// ---------------------------------------------------------------------------
// Erase

void IntelErase(Session& s) {
  const bool map = s.profile.MemMapFlag;
  const uint32_t size = s.buf.DeviceSize;
  std::vector<uint32_t> blocks;
  if (map) {
    for (uint32_t a = 0; a < size; a += 0x2000) blocks.push_back(a);
    SetProcessGauge(s, T("Kasowanie - użyta mapa pamięci 8KB/blok "), static_cast<int>(size), GaugeColour::White);
  } else {
    blocks = IntelBlockStarts(Flash28Of(s).BlockList, size);
    SetProcessGauge(s, T("Kasowanie 50 sek"), static_cast<int>(blocks.size()), GaugeColour::White);
  }
  hw::PowerUp(s.hw);
  Vpp(s, true);
  Wait(s, 1000);
  if (map) hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  for (size_t j = 0; j < blocks.size(); ++j) {
    hw::ShiftOut(s.hw, blocks[j], 0);
    Command(s, 0x20, 3);
    Command(s, 0xD0, 3);
    Wait(s, 500);
    uint8_t status = 0;
    if (intel::StatusPoll(s, 4, kEraseLimitSeconds, status) != intel::Poll::Ready ||
        intel::StatusError(s, status, T("   Błąd Vpp       "))) {
      break;
    }
    SetGauge(s, map ? static_cast<int>(blocks[j]) : static_cast<int>(j));
    if (Pump(s)) {
      Message(s, T("Anulowano wykonanie "), kError);
      s.OperationFailed = 1;
      break;
    }
  }
  Vpp(s, false);
  Wait(s, map ? 1000 : 200);
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Kasowanie OK   "), kSuccess);
}

// ---------------------------------------------------------------------------
// ID

void IntelId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  hw::ShiftOut(s.hw, 0xFFFFFF, 0);
  Vpp(s, true);
  Wait(s, 300);
  hw::WriteDataByte(s.hw, 0x90, 5);
  Wait(s, 10);
  hw::StrobePulse(s.hw, 5);
  Wait(s, 10);
  hw::ShiftOut(s.hw, 0, 5);
  Wait(s, 5);
  const uint8_t m = hw::ReadDataByte(s.hw);
  hw::WriteDataByte(s.hw, 0xFF, 5);
  Wait(s, 10);
  hw::StrobePulse(s.hw, 5);
  Wait(s, 10);
  Wait(s, 10000);
  hw::WriteDataByte(s.hw, 0x90, 5);
  Wait(s, 10);
  hw::StrobePulse(s.hw, 10);
  Wait(s, 20);
  // The x8/x16 parts count words: their device code sits at byte address 2.
  hw::ShiftOut(s.hw, s.profile.DeviceVariant >= 140 ? 1 : 2, 5);
  Wait(s, 30);
  const uint8_t d = hw::ReadDataByte(s.hw);
  CaptureCfi(s, 0x20, 2);
  Vpp(s, false);
  Wait(s, 500);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

}  // namespace tilvar
