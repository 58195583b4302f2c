#include "chips/flash28/intel_flash.h"
#include "chips/flash28/flash28_chips.h"
#include "chips/flash28/flash28_state.h"

#include "chips/common/show_id.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/wire.h"
#include "chips/flash28/flash28_timing.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace flash28_timing;

namespace {

void Vpp(Session& s, bool on) { Ctl(s, kC0, !on); }

// A command cycle at the address in the register: data, strobe.
void Command(Session& s, uint8_t command, Ticks width) {
  hw::WriteDataByte(s.hw, command, kNoWait.count);
  hw::StrobePulse(s.hw, width.count);
}

// A command cycle of the ID read: the byte with its bus settle, the set-up,
// /WE, the recovery.
void IdCommand(Session& s, uint8_t command, Ticks width, Ticks recovery) {
  hw::WriteDataByte(s.hw, command, tIntelIdData.count);
  Wait(s, tIntelIdDS);
  hw::StrobePulse(s.hw, width.count);
  Wait(s, recovery);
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
  Wait(s, tVPSintel);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  bool stop = false;
  for (uint32_t i = 0; i < count && !stop; ++i) {
    const uint8_t d = b[i];
    if (!(d == 0xFF && s.profile.Skip0xFF)) {
      for (int n = 1;; ++n) {
        hw::ShiftOut(s.hw, b.BufferOffset + i, kNoWait.count);
        hw::WriteDataByte(s.hw, 0x40, kNoWait.count);
        Wait(s, tIntelDS);
        hw::StrobePulse(s.hw, tIntelCmdWP.count);
        Wait(s, tIntelCmdWPH);
        hw::WriteDataByte(s.hw, d, kNoWait.count);
        Wait(s, tIntelDS);
        hw::StrobePulse(s.hw, s.profile.ProgramPulseTicks);
        Wait(s, Ticks{s.profile.WriteCycleTicks});
        PutData(s, 0);
        const intel::Programmed r = intel::ProgramStatus(s, n, kIntelAttempts);
        if (r == intel::Programmed::Stop) stop = true;
        if (r != intel::Programmed::Retry) break;
        // The error bit stays set until cleared: without 0x50 every later
        // attempt would read it again.
        Command(s, 0x50, tIntelWPclear);
        Wait(s, tIntelWPclear);
      }
    }
    if (!stop && CancelledAt(s, i)) stop = true;
  }
  Vpp(s, false);
  Wait(s, tVPHintel);
  FinishProgram(s, s.OperationFailed ? RunEnd::Mismatch : RunEnd::Done, saved);
}

// ---------------------------------------------------------------------------
// Erase

void IntelErase(Session& s) {
  const bool map = s.profile.MemMapFlag;
  const uint32_t size = s.buf.DeviceSize;
  std::vector<uint32_t> blocks;
  if (map) {
    for (uint32_t a = 0; a < size; a += kMapBlock) blocks.push_back(a);
    SetProcessGauge(s, T("Kasowanie - użyta mapa pamięci 8KB/blok "), static_cast<int>(size), GaugeColour::White);
  } else {
    blocks = IntelBlockStarts(Flash28Of(s).Blocks, size);
    SetProcessGauge(s, T("Kasowanie 50 sek"), static_cast<int>(blocks.size()), GaugeColour::White);
  }
  hw::PowerUp(s.hw);
  Vpp(s, true);
  Wait(s, tVPSintelErase);
  if (map) hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  for (size_t j = 0; j < blocks.size(); ++j) {
    hw::ShiftOut(s.hw, blocks[j], kNoWait.count);
    Command(s, 0x20, tIntelEraseWP);
    Command(s, 0xD0, tIntelEraseWP);
    Wait(s, tIntelEraseStart);
    uint8_t status = 0;
    if (intel::StatusPoll(s, tIntelStatusOE.count, kEraseLimitSeconds, status) != intel::Poll::Ready ||
        intel::StatusError(s, status, T("   Błąd Vpp       "))) {
      break;
    }
    if (frame::Cancelled(s, map ? blocks[j] : static_cast<uint32_t>(j))) break;
  }
  Vpp(s, false);
  Wait(s, map ? tVPHintel : tVPHintelErase);
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Kasowanie OK   "), kSuccess);
}

// ---------------------------------------------------------------------------
// ID

void IntelId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  hw::ShiftOut(s.hw, 0xFFFFFF, kNoWait.count);
  Vpp(s, true);
  Wait(s, tVPSintelId);
  IdCommand(s, 0x90, tIntelIdWP, tIntelIdRec);
  hw::ShiftOut(s.hw, 0, tIntelIdData.count);
  Wait(s, tIntelIdOE);
  const uint8_t m = hw::ReadDataByte(s.hw);
  IdCommand(s, 0xFF, tIntelIdWP, tIntelIdRec);
  Wait(s, tIntelIdPause);
  IdCommand(s, 0x90, tIntelIdWPdevice, tIntelIdRecDevice);
  // The x8/x16 parts count words: their device code sits at byte address 2.
  hw::ShiftOut(s.hw, Flash28Of(s).DeviceCodeAt, tIntelIdData.count);
  Wait(s, tIntelIdOEdevice);
  const uint8_t d = hw::ReadDataByte(s.hw);
  CaptureCfi(s, 0x20, 2);
  Vpp(s, false);
  Wait(s, tVPHintelId);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

}  // namespace tilvar
