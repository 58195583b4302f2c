#include "chips/boot16/boot16.h"
#include "chips/boot16/boot16_chips.h"
#include "chips/boot16/boot16_timing.h"
#include "chips/common/cfi_state.h"
#include "chips/common/boot_block_state.h"

#include "chips/common/show_id.h"
#include "chips/common/block_map.h"
#include "chips/common/intel_status.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/word_bus.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace boot16_timing;

namespace {

// What both handlers copy from the chip's record; nullptr (nothing copied)
// for an item without a record of this family.
const Boot16Chip* SelectBoot16(Session& s, const MenuItem& item) {
  const Boot16Chip* r = Boot16Record(item.record);
  if (!r) return nullptr;
  const ChipRecord& chip = r->chip;
  SetBufferSize(s, chip.Bytes());
  BootOf(s).Geometry = r->blockGeometry;
  BootOf(s).C3BlockLock = r->blockLock;
  BootOf(s).BlockMap = BuildBlockMap(r->blockGeometry);
  DeviceProfile& p = s.profile;
  p.ChipPackage = chip.package;
  s.controls.lbAdapter = T(chip.adapter);
  p.Skip0xFF = true;
  p.DeviceType = r->type;
  p.ProgramPulseTicks = chip.programPulse.count;
  p.WriteCycleTicks = chip.writeCycle.count;
  p.Epr64Mode = true;
  s.controls.edOffset_enabled = false;
  // The adapter's register bits as the record counts them, whatever the
  // size would ask for.
  s.hw.AddressBits = chip.addressBits - 1;
  s.hw.AddressBitsFixed = true;
  return r;
}

// One write cycle: /WE low for `high` ticks, then `after` ticks.
void WeCycle(Session& s, Ticks high, Ticks after) {
  Ctl(s, kC3, true);
  Wait(s, high);
  Ctl(s, kC3, false);
  Wait(s, after);
}

// A command word (high byte 0) at the shifted address.
void WordCommand(Session& s, uint8_t command, Ticks settle, Ticks high, Ticks after) {
  hw::PutDataWord(s.hw, 0, command, settle.count);
  WeCycle(s, high, after);
}

// Unlock of the block at word address `word`, in word mode (TSOP48 adapter).
void UnlockWordBlock(Session& s, uint32_t word) {
  hw::ShiftAddress(s.hw, word);
  WordCommand(s, 0x60, tDS, tWP, tWPH);
  PutData(s, 0xD0);
  WeCycle(s, tWP, tWPHconfirm);
  PutData(s, 0xFF);
  WeCycle(s, tWP, tWPH);
}

// The chip's byte address of a block on the EPROM adapter, lane select
// cleared: commands reach DQ0-DQ7.
uint32_t PairCommandAddress(uint32_t byteAddress) { return byteAddress & (kBoot16LaneSelect - 1); }

// Unlock of the block at word address `word` on the EPROM adapter, which
// counts bytes: the block's word address doubled.
void UnlockPairBlock(Session& s, uint32_t word) {
  hw::ShiftAddress(s.hw, PairCommandAddress(word * 2));
  BusMode(s);
  Wait(s, tBusPair);
  PutData(s, 0x60);
  WeCycle(s, tWP, tWPH);
  PutData(s, 0xD0);
  WeCycle(s, tWP, tWPHconfirm);
  PutData(s, 0xFF);
  WeCycle(s, tWP, tWPH);
}

// Every block of the map, from the first: erase (after an unlock when the
// part locks its blocks), the status judged, " k do n" shown.
void EraseBlocks(Session& s, const char* caption, bool pairs) {
  const std::vector<uint32_t>& map = BootOf(s).BlockMap;
  const int count = static_cast<int>(map.size());
  SetProcessGauge(s, caption, count, GaugeColour::White);
  hw::PowerUp(s.hw);
  s.OperationFailed = 0;
  if (!pairs) s.controls.lbLoopPeak = T(" Sektor ");
  for (int k = 0; k < count; ++k) {
    const uint32_t word = map[static_cast<size_t>(k)];
    if (pairs) {
      UnlockPairBlock(s, word);
      hw::ShiftAddress(s.hw, PairCommandAddress(word * 2));
      BusMode(s);
      Wait(s, tBusErase);
      PutData(s, 0x20);
      WeCycle(s, tWP, tWPHerase);
    } else {
      if (BootOf(s).C3BlockLock) UnlockWordBlock(s, word);
      hw::ShiftAddress(s.hw, word);
      WordCommand(s, 0x20, tDS, tWP, tWPHerase);
    }
    PutData(s, 0xD0);
    WeCycle(s, tWP, tWPHconfirm);
    uint8_t status = 0;
    if (intel::StatusPoll(s, tStatusErase.count, kEraseLimitSeconds, status) != intel::Poll::Ready ||
        intel::StatusError(s, status, T("   Błąd Vpp       "))) {
      break;
    }
    s.ui.SetPeakText(Peak::Loop, Format(T(" %d do %d"), k + 1, count));
    if (frame::Stopped(s, k)) {
      Message(s, T("Anulowano wykonanie "), kError);
      s.OperationFailed = 1;
      break;
    }
  }
  hw::PowerDown(s.hw);
}

// The word at chip address `address` (bus-mode blip, read both lanes).
uint16_t WordAt(Session& s, uint32_t address, Ticks settle) {
  return ReadTableWord(s, address, tTableBlip.count, tTableOE.count, settle.count);
}

}  // namespace

// ---------------------------------------------------------------------------
// Selection

void N28F4001Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const Boot16Chip* r = SelectBoot16(s, item);
    return r ? r->chip.dipPattern : s.profile.DipPattern;
  });
}

void i28F800C3B1Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const Boot16Chip* r = SelectBoot16(s, item);
    if (!r) return s.profile.DipPattern;
    // Bit 20, the lane select, is shifted with every address.
    s.hw.AddressPattern = kBoot16LaneSelect;
    return r->chip.dipPattern;
  });
}

// ---------------------------------------------------------------------------
// DeviceType 46: word mode

void Boot16Program(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  ChipBuffer& b = s.buf;
  hw::PowerUp(s.hw);
  if (BootOf(s).C3BlockLock)
    for (uint32_t word : BootOf(s).BlockMap) UnlockWordBlock(s, word);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  WordReset(s);
  s.OperationFailed = 0;
  const uint32_t count = RunCount(b);
  bool stop = false;
  // Words at byte indexes 0, 2, 4 ...: an odd last byte brings its pair.
  for (uint32_t i = 0; i < count && !stop; i += 2) {
    const uint32_t word = i / 2;
    const uint16_t data = BufferWord(b, word);
    if (!(data == 0xFFFF && s.profile.Skip0xFF)) {
      for (int n = 1;; ++n) {
        hw::ShiftAddress(s.hw, word + b.BufferOffset);
        WordCommand(s, 0x40, tDSprogram, tWPcommand, tWPHcommand);
        hw::PutDataWord(s.hw, static_cast<uint8_t>(data >> 8), static_cast<uint8_t>(data), tDSprogram.count);
        WeCycle(s, Ticks{s.profile.ProgramPulseTicks}, Ticks{s.profile.WriteCycleTicks});
        PutData(s, 0);
        const intel::Programmed r = intel::ProgramStatus(s, n, kWordAttempts);
        if (r == intel::Programmed::Stop) stop = true;
        if (r != intel::Programmed::Retry) break;
        // The error bit stays until cleared: without 0x50 every retry would
        // read the first attempt's failure again.
        WordCommand(s, 0x50, tDSprogram, tWPcommand, tWPHcommand);
      }
    }
    if (!stop && CancelledAt(s, i)) stop = true;
  }
  const bool done = !stop && !s.OperationFailed;
  if (done) {
    s.VerifyAfterProgram = true;
    WordVerify(s);
  }
  b.DataLength = saved;
  hw::PowerDown(s.hw);
  if (done && !s.OperationFailed) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

void Boot16Erase(Session& s) {
  EraseBlocks(s, T("Kasowanie wszystkich sektorów "), false);
  if (!s.OperationFailed) Message(s, T("Kasowanie OK   "), kSuccess);
}

void Boot16Id(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  hw::ShiftOut(s.hw, 0xFFFFFF, tNone.count);
  hw::PutDataWord(s.hw, 0, 0xFF, tResetData.count);
  hw::StrobePulse(s.hw, tWPreset.count);
  Wait(s, tResetRecover);
  hw::ShiftAddress(s.hw, 0);
  Wait(s, tAddress);
  hw::PutDataWord(s.hw, 0, 0x90, tIdData.count);
  Wait(s, tIdSetup);
  hw::StrobePulse(s.hw, tWPid.count);
  Wait(s, tIdRecover);
  PutData(s, 0);
  const uint16_t maker = WordAt(s, 0, tOEid);
  Wait(s, tIdGap);
  const uint16_t device = WordAt(s, 1, tOEid);
  Wait(s, tIdGap);
  for (uint32_t e = 0x10; e <= 0x7F; ++e) {
    CfiOf(s).CfiData[e] = static_cast<uint8_t>(WordAt(s, e, tOEcfiWord));
    Wait(s, tCfiGap);
  }
  CfiOf(s).CfiValid = CfiOf(s).CfiData[0x10] == 'Q' && CfiOf(s).CfiData[0x11] == 'R' && CfiOf(s).CfiData[0x12] == 'Y';
  hw::PowerDown(s.hw);
  ShowChipId16(s, maker, device);
}

// ---------------------------------------------------------------------------
// DeviceType 47: bytes on the modified 16-bit EPROM adapter

namespace {

// One byte into its own lane of its word: the program command on DQ0-DQ7,
// then the byte with the lane select set.
void PairWrite(Session& s, uint32_t address, uint8_t value) {
  hw::ShiftAddress(s.hw, PairCommandAddress(address));
  BusMode(s);
  Wait(s, tDSpair);
  PutData(s, 0x40);
  WeCycle(s, tWPpair, tWPHcommand);
  hw::ShiftAddress(s.hw, address | kBoot16LaneSelect);
  BusMode(s);
  Wait(s, tDSpair);
  PutData(s, value);
  WeCycle(s, Ticks{s.profile.ProgramPulseTicks}, Ticks{s.profile.WriteCycleTicks + tWCpair.count});
}

uint8_t PairRead(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address | kBoot16LaneSelect);
  Wait(s, tOEpair);
  return hw::ReadDataByte(s.hw);
}

}  // namespace

void Boot16PairProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  ChipBuffer& b = s.buf;
  hw::PowerUp(s.hw);
  // Every block, whatever the item says: the adapter serves C3 parts only.
  for (uint32_t word : BootOf(s).BlockMap) UnlockPairBlock(s, word);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  const uint32_t count = RunCount(b);
  RunEnd end = RunEnd::Done;
  for (uint32_t i = 0; i < count && end == RunEnd::Done; i += 2) {
    const uint8_t low = b[i], high = b.Get(uint64_t{i} + 1);
    const uint32_t at = b.BufferOffset + i;
    if (!(low == 0xFF && high == 0xFF && s.profile.Skip0xFF)) {
      for (int n = 1;; ++n) {
        PairWrite(s, at, low);
        PairWrite(s, at + 1, high);
        BusMode(s);
        Wait(s, tDSpair);
        PutData(s, 0xFF);
        WeCycle(s, Ticks{s.profile.ProgramPulseTicks}, Ticks{s.profile.WriteCycleTicks});
        const uint8_t gotHigh = PairRead(s, at + 1);
        const uint8_t gotLow = PairRead(s, at);
        if (gotHigh == high && gotLow == low) break;
        if (n == kPairAttempts) {
          s.OperationFailed = 1;
          ReportMismatchWord(s, at / 2, static_cast<uint16_t>(gotLow | gotHigh << 8),
                             static_cast<uint16_t>(low | high << 8));
          end = RunEnd::Mismatch;
          break;
        }
      }
    }
    if (end == RunEnd::Done && CancelledAt(s, i)) end = RunEnd::Cancelled;
  }
  FinishProgram(s, end, saved);
}

void Boot16PairErase(Session& s) { EraseBlocks(s, T("Kasowanie 28Fx00    "), true); }

void Boot16PairId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  hw::ShiftOut(s.hw, 0xFFFFFF, tNone.count);
  hw::ShiftAddress(s.hw, 0);
  Wait(s, tAddress);
  BusMode(s);
  PutData(s, 0x90);
  Wait(s, tIdSetup);
  WeCycle(s, tWPid, tWPH);
  PutData(s, 0);
  SerialMode(s);
  Wait(s, tOEpairId);
  // The identifier words' bytes in their own lanes, as the reads see them.
  uint8_t id[4];
  for (uint32_t a = 0; a < 4; ++a) {
    hw::ShiftAddress(s.hw, AdapterAddress(s, a));
    Wait(s, tAddress);
    SerialMode(s);
    Wait(s, tOEpairId);
    id[a] = hw::ReadDataByte(s.hw);
    if (a == 0) Wait(s, tIdGapPair);
  }
  // The low lanes of words 0x10 on.
  CaptureCfi(s, AdapterAddress(s, 0x20), 2);
  hw::PowerDown(s.hw);
  ShowChipId16(s, static_cast<uint16_t>(id[0] | id[1] << 8), static_cast<uint16_t>(id[2] | id[3] << 8));
}

}  // namespace tilvar
