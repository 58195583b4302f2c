#include "chips/flash28/intel_flash.h"
#include "chips/flash28/flash28_chips.h"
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

constexpr Layout LayoutOf(IntelBlocks blocks) {
  switch (blocks) {
    case IntelBlocks::Bx001Top: return {{{1, 112 * K}, {2, 4 * K}, {1, 8 * K}}, false};
    case IntelBlocks::Bx001Bottom: return {{{1, 8 * K}, {2, 4 * K}, {1, 112 * K}}, false};
    case IntelBlocks::BootTop: return {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, true};
    case IntelBlocks::BootBottom: return {{{1, 16 * K}, {2, 8 * K}, {1, 96 * K}, {64, 128 * K}}, false};
    case IntelBlocks::ParamTop: return {{{8, 8 * K}, {64, 64 * K}}, true};
    case IntelBlocks::ParamBottom: return {{{8, 8 * K}, {64, 64 * K}}, false};
    case IntelBlocks::Uniform64K: return {{{64, 64 * K}}, false};
  }
  return {};
}

}  // namespace

std::vector<uint32_t> IntelBlockStarts(IntelBlocks blocks, uint32_t size) {
  std::vector<uint32_t> sizes;  // block sizes, from the end the runs start at
  if (size == 0) return {0};
  const Layout l = LayoutOf(blocks);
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

void i28Fx00_Click(Session& s, const MenuItem& item) {
  SelectFlash28(s, item, [](Session& s, const Flash28Chip& r) {
    Flash28Of(s).Blocks = r.blocks;
    Flash28Of(s).DeviceCodeAt = r.deviceCodeAt;
    if (*r.chip.notice) s.ui.InfoBox(T(r.chip.notice));
    if (r.jumper) s.profile.JumperReminder = true;
    s.controls.lbAdapter = T(r.chip.adapter);
    s.profile.Skip0xFF = true;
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
    blocks = IntelBlockStarts(Flash28Of(s).Blocks, size);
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
  hw::ShiftOut(s.hw, Flash28Of(s).DeviceCodeAt, 5);
  Wait(s, 30);
  const uint8_t d = hw::ReadDataByte(s.hw);
  CaptureCfi(s, 0x20, 2);
  Vpp(s, false);
  Wait(s, 500);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

}  // namespace tilvar
