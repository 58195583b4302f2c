#include "chips/jedec/jedec.h"
#include "chips/jedec/jedec_chips.h"
#include "chips/common/id_values.h"
#include "chips/jedec/jedec_state.h"

#include <algorithm>
#include <climits>

#include "chips/common/show_id.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/wire.h"
#include "chips/jedec/jedec_timing.h"
#include "chips/jedec/sector_protect.h"
#include "core/run_range.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace jedec_timing;

namespace {

using parallel::kNoLimit;
using parallel::OpenProgramRun;
using parallel::ProgramLoop;
using parallel::RunEnd;
using hw::kC0;
using hw::kC1;
using hw::kC3;
using hw::kD0;
using hw::kD1;

constexpr Cycle kProgramPrefix[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}};
constexpr Cycle kAutoselectEntry[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}};
constexpr Cycle kAutoselectExit[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xF0}};
constexpr Cycle kChipErase[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x10}};
constexpr Cycle kBypassEntry[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x20}};
constexpr Cycle kBypassExit[] = {{0x5555, 0x90}, {0x2AAA, 0x00}};
constexpr Cycle kMxicProtect[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                  {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x20}};

constexpr const char* kCancelled = TN("Anulowano wykonanie ");

using parallel::PutData;
using parallel::BusMode;
using parallel::SerialMode;
using parallel::StatusByte;
void Strobe(Session& s, bool on) { hw::SetControl(s.hw, kC3, on); }

}  // namespace

void ResetLine(Session& s, bool at12V) { hw::SetControl(s.hw, kC0, !at12V); }

// A stale option from an earlier boot-block selection must not reach a chip
// whose pin 1 is no RESET/Vpp pin: only the DeviceType 23 parts and the
// 8/16-bit parts in byte mode (15) have one.
bool ResetAt12V(const Session& s) {
  return s.profile.At49F00xMode && (s.profile.DeviceType == DeviceType::JedecBootBlock || s.profile.DeviceType == DeviceType::WordFlashByteMode);
}

namespace {

// One clock moves the address register up a place: on A0-A14, 0x5555 becomes
// 0x2AAA and back, which saves a full shift per command cycle.
void OneBitStep(Session& s, uint32_t nextAddress) {
  PutData(s, 0);
  SerialMode(s);
  hw::Port& port = s.hw.port;
  port.DataShadow = (nextAddress & 1) ? (port.DataShadow | kD1) : (port.DataShadow & ~kD1);
  port.WriteData();
  hw::SetData(s.hw, kD0, true);
  Wait(s, tStepClock);
  hw::SetData(s.hw, kD0, false);
}

}  // namespace

uint8_t DataCycleAndReadBack(Session& s, uint8_t d, Ticks pulse, Ticks recovery, Ticks settle) {
  BusMode(s);
  PutData(s, d);
  Wait(s, settle);
  Strobe(s, true);
  Wait(s, pulse);
  Strobe(s, false);
  Wait(s, recovery);
  PutData(s, 0);
  SerialMode(s);
  Wait(s, settle);
  return hw::ReadDataByte(s.hw);
}

namespace {

uint8_t ReadAt(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address);
  return hw::ReadDataByte(s.hw);
}

}  // namespace

void CfiQuery(Session& s, uint32_t address) {
  hw::ShiftAddress(s.hw, address);
  BusMode(s);
  Wait(s, tCfiAS);
  PutData(s, 0x98);
  Wait(s, tCfiDS);
  Strobe(s, true);
  Wait(s, tCfiWP);
  Strobe(s, false);
  Wait(s, tCfi);
}

void ResetCycle(Session& s) {
  Wait(s, tResetBefore);
  BusMode(s);
  Wait(s, tResetDS);
  PutData(s, 0xF0);
  Strobe(s, true);
  Wait(s, tResetWP);
  Strobe(s, false);
  Wait(s, tReset);
}

namespace {

// The waits of a bus-mode command cycle: data before /WE, /WE (the caller's
// width for the program forms), after it.
struct BusCycleTimes {
  Ticks before, pulse, after;
};
constexpr BusCycleTimes BusTimes(CycleForm form, Ticks strobe) {
  switch (form) {
    case CycleForm::S: return {tDS_S, strobe, tWPH_S};
    case CycleForm::A: return {tDS_A, strobe, tWPH_A};
    case CycleForm::I2: return {tDS_S, tWP_I2, tWPH_S};
    case CycleForm::X: return {tDS_S, tWP_X, kNoWait};
    case CycleForm::B: return {kNoWait, tWP_B, tWPH_B};
    case CycleForm::SF: return {tDS_SF, strobe, tWPH_SF};
    case CycleForm::AF: return {kNoWait, strobe, tWPH_AF};
    case CycleForm::E:
    case CycleForm::I1: return {};
  }
  return {};
}

}  // namespace

void SendCycles(Session& s, CycleForm form, const Cycle* c, int count, int32_t strobe) {
  hw::Programmer& p = s.hw;
  const bool step = form == CycleForm::SF || form == CycleForm::AF;
  const BusCycleTimes times = BusTimes(form, Ticks{strobe});
  if (step && count > 0) hw::ShiftAddress(p, c[0].address);
  for (int k = 0; k < count; ++k) {
    const uint32_t a = c[k].address;
    const uint8_t d = c[k].data;
    switch (form) {
      case CycleForm::S:
      case CycleForm::A:
      case CycleForm::I2:
      case CycleForm::X:
      case CycleForm::B:
        hw::ShiftAddress(p, a);
        BusMode(s);
        PutData(s, d);
        Wait(s, times.before);
        Strobe(s, true);
        Wait(s, times.pulse);
        Strobe(s, false);
        Wait(s, times.after);
        if (form == CycleForm::A && k == 2) Wait(s, tCommand_A);
        break;
      case CycleForm::SF:
      case CycleForm::AF:
        BusMode(s);
        PutData(s, d);
        if (form == CycleForm::SF) Wait(s, times.before);
        Strobe(s, true);
        Wait(s, times.pulse);
        Strobe(s, false);
        Wait(s, times.after);
        break;
      case CycleForm::E:
      case CycleForm::I1:
        hw::ShiftOut(p, a, (form == CycleForm::E ? tAS_E : tAS_I1).count);
        Wait(s, tAH);
        hw::WriteDataByte(p, d, (form == CycleForm::E ? kNoWait : tDS_I1).count);
        Wait(s, tAH);
        hw::StrobePulse(p, tWP_E.count);
        Wait(s, tWPH_E);
        break;
    }
    if (step) {
      OneBitStep(s, k + 1 < count ? c[k + 1].address : 0x5555);
      if (form == CycleForm::AF && k == 2) Wait(s, tCommand_AF);
    }
  }
}

// ---------------------------------------------------------------------------
// Selection

namespace {

// What every JEDEC selection copies from its record.
const JedecChip* CopyRecord(Session& s, const MenuItem& item) {
  const JedecChip* r = JedecRecord(item.record);
  if (!r) return nullptr;
  const ChipRecord& chip = r->chip;
  DeviceProfile& p = s.profile;
  SetBufferSize(s, chip.Bytes());
  p.ChipPackage = chip.package;
  p.ProgramPulseTicks = chip.programPulse.count;
  p.WriteCycleTicks = chip.writeCycle.count;
  p.DeviceType = r->type;
  p.Skip0xFF = true;
  p.Epr64Mode = true;
  if (!r->sectors.empty()) {
    MxicOf(s).MxicVariant = r->mxicVariant;
    MxicOf(s).sectorMap = {chip.Bytes(), r->sectors};
  }
  return r;
}

}  // namespace

void M29F_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const JedecChip* r = CopyRecord(s, item);
    if (!r) return s.profile.DipPattern;
    DeviceProfile& p = s.profile;
    if (r->type == DeviceType::Jedec29F) {
      p.SequMode = true;
      s.controls.cb5555_visible = true;
    } else if (r->type == DeviceType::Jedec39SF) {
      p.SequMode = true;
    } else if (r->type == DeviceType::JedecMxic) {
      s.controls.cb5555_visible = true;  // SequMode stays as the box: unchecked
      JedecGroupOf(s).sgMXICF29SecVfyF29_rows = static_cast<int>(r->sectors.size()) + 1;
      ResetSectorGrid(s);
    }
    return r->chip.dipPattern;
  });
}

void AT49F00x_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    s.controls.cbProtect_enabled = true;
    s.profile.At49F00xMode = false;
    const JedecChip* r = CopyRecord(s, item);
    if (!r) return s.profile.DipPattern;
    s.controls.lbAdapter = r->chip.adapter;
    if (r->boot29F0x0) {
      JedecGroupOf(s).p49F00xsetting_caption = " 29F0x0   [ pin #RESET/Vpp (12V) ]";
      s.controls.cbFujitsu_fastmode_visible = true;
      JedecGroupOf(s).cbFujitsu_fastmode_caption = T("Szybki tryb programowania (ST)   ");
    } else {
      JedecGroupOf(s).p49F00xsetting_caption = " 49F00x   [ pin #RESET/Vpp (12V) ]";
    }
    s.profile.SequMode = true;
    s.profile.At49F00xMode = false;  // from cbProtect, unchecked above
    return r->chip.dipPattern;
  });
}

void cb5555Click(Session& s, bool checked) {
  s.profile.SequMode = checked;
  winstat(s);
}

void cbProtectClick(Session& s, bool checked) {
  s.profile.At49F00xMode = checked;
  winstat(s);
}

void cbFujitsu_fastmodeClick(Session& s, bool checked) { s.profile.FujitsuFastMode = checked; }

// ---------------------------------------------------------------------------
// Program

namespace {

}  // namespace

void JedecProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  const bool fast = s.profile.FastProgram;
  const CycleForm form = s.profile.SequMode ? (fast ? CycleForm::AF : CycleForm::A) : (fast ? CycleForm::SF : CycleForm::S);
  const parallel::Retry retry{kProgramAttempts, tRetryStep.count, tRetryStep.count, kNoLimit};
  const RunEnd end = ProgramLoop(s, retry, [&s, form](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    SendCycles(s, form, kProgramPrefix, 3, p);
    hw::ShiftAddress(s.hw, a);
    return DataCycleAndReadBack(s, d, Ticks{p}, Ticks{w}, tReadBack);
  });
  FinishProgram(s, end, saved);
}

void JedecBootBlockProgram(Session& s) {
  if (s.profile.FujitsuFastMode) {
    JedecUnlockBypassProgram(s);
    return;
  }
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  Strobe(s, false);
  ResetLine(s, ResetAt12V(s));
  Wait(s, tVIDR);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  const CycleForm form = s.profile.FastProgram ? CycleForm::AF : CycleForm::A;
  const parallel::Retry retry{kBootAttempts, tBootRetryStep.count, tBootRetryStep.count, kNoLimit};
  const RunEnd end = ProgramLoop(s, retry, [&s, form](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    SendCycles(s, form, kProgramPrefix, 3, p);
    hw::ShiftOut(s.hw, a, tBootAS.count);
    hw::WriteDataByte(s.hw, d, tBootDS.count);
    hw::StrobePulse(s.hw, p);
    Wait(s, Ticks{w});
    PutData(s, 0);
    SerialMode(s);
    Wait(s, tReadBack);
    return hw::ReadDataByte(s.hw);
  });
  // A mismatch has already powered the board down.
  if (end != RunEnd::Mismatch) {
    ResetLine(s, false);
    Wait(s, tRH);
  }
  FinishProgram(s, end, saved);
}

void JedecUnlockBypassProgram(Session& s) { UnlockBypassRun(s, kBypassEntry, kBypassExit, tRHbypass); }

void UnlockBypassRun(Session& s, const Cycle (&entry)[3], const Cycle (&exit)[2], Ticks exitWait) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  ResetLine(s, ResetAt12V(s));
  Wait(s, tVIDRbypass);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  SendCycles(s, CycleForm::B, entry, 3, 0);
  // Retries lengthen only the recovery wait, never the strobe.
  const parallel::Retry retry{kProgramAttempts, 0, tBypassRetryStep.count, tBypassRecoveryMax.count};
  const RunEnd end = ProgramLoop(s, retry, [&s](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    hw::ShiftAddress(s.hw, a);
    BusMode(s);
    PutData(s, 0xA0);
    Wait(s, tBypassDS);
    Strobe(s, true);
    Wait(s, tBypassWP);
    Strobe(s, false);
    Wait(s, tBypassWPH);
    return DataCycleAndReadBack(s, d, Ticks{p}, Ticks{w}, tReadBackBypass);
  });
  // After a mismatch the board is already off and the chip has left bypass
  // mode; strobing the exit cycles then would drive an unpowered chip.
  if (end != RunEnd::Mismatch) {
    ResetLine(s, false);
    Wait(s, exitWait);
    SendCycles(s, CycleForm::B, exit, 2, 0);
  }
  FinishProgram(s, end, saved);
}

// ---------------------------------------------------------------------------
// Erase

void JedecChipErase(Session& s) {
  SetProcessGauge(s, T("Czas kasowania 40 sek         "), kErasePolls, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  Strobe(s, false);
  ResetLine(s, ResetAt12V(s));
  Wait(s, tVIDR);
  SendCycles(s, CycleForm::E, kChipErase, 6, 0);
  SerialMode(s);
  ChipErasePoll(
      s, kErasePolls,
      [&s] {
        Wait(s, tPoll);
        return StatusByte(s);
      },
      T("Układ nie skasowany - brak DQ7 po 40 sek"), T(kCancelled));
}

// ---------------------------------------------------------------------------
// Electronic ID

void JedecIdForm1(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Wait(s, tPUid);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  SendCycles(s, CycleForm::I1, kAutoselectEntry, 3, 0);
  Wait(s, tIdEntry);
  // The maker code at base, the device code at base + 1.
  const auto codes = [&s](uint32_t base, uint8_t& m, uint8_t& d) {
    hw::ShiftOut(s.hw, base, kNoWait.count);
    m = hw::ReadDataByte(s.hw);
    Wait(s, tIdCode);
    hw::ShiftOut(s.hw, base + 1, kNoWait.count);
    d = hw::ReadDataByte(s.hw);
  };
  uint8_t m = 0;
  uint8_t d = 0;
  codes(0, m, d);
  // A continuation code: the codes of the next bank.
  if (m == 0x7F && d == 0x7F) codes(0x100, m, d);
  ResetCycle(s);
  CfiQuery(s, 0x5555);
  parallel::CaptureCfi(s, 0x10, 1);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

void JedecIdForm2(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  SendCycles(s, CycleForm::I2, kAutoselectEntry, 3, 0);
  Wait(s, tIdRead);
  const uint8_t m = ReadAt(s, 0);
  const uint8_t d = ReadAt(s, 1);
  const uint8_t m2 = ReadAt(s, 0x100);
  const uint8_t d2 = ReadAt(s, 0x101);
  // The top boot block's lockout byte lives in the top block (xxFF2); reading
  // address 2 twice would show the bottom block's state for both.
  const uint32_t top = s.buf.DeviceSize >= 0x10 ? s.buf.DeviceSize - 0x0E : 2;
  IdValuesOf(s).BootLockTop = ReadAt(s, top);
  IdValuesOf(s).BootLockBottom = ReadAt(s, 2);
  Wait(s, tIdRead);
  SendCycles(s, CycleForm::X, kAutoselectExit, 3, 0);
  Wait(s, tIdExit);
  ResetCycle(s);
  CfiQuery(s, 0x55);
  parallel::CaptureCfi(s, 0x10, 1);
  hw::PowerDown(s.hw);
  if (m != d) {
    ShowChipId8(s, m, d);
  } else {
    ShowChipId8(s, m2, d2);
  }
}

// ---------------------------------------------------------------------------
// MXIC sector protection primitives

uint8_t MxicAutoselectRead(Session& s, uint32_t address) {
  hw::PowerUp(s.hw);
  Strobe(s, false);
  Wait(s, tMxicPU);
  SendCycles(s, CycleForm::I2, kAutoselectEntry, 3, 0);
  Wait(s, tMxicPU);
  const uint8_t r = ReadAt(s, address);
  Wait(s, tMxicPU);
  SendCycles(s, CycleForm::X, kAutoselectExit, 3, 0);
  hw::PowerDown(s.hw);
  return r;
}

namespace {
// The six protect cycles and the final write pulse, which carries whatever
// the data register holds; the chip unprotect leaves out the wait between
// the address shift and the data.
void MxicProtectRun(Session& s, bool waitAfterShift, uint32_t address, Ticks width) {
  hw::PowerUp(s.hw);
  Strobe(s, false);
  Wait(s, tMxicPU);
  for (const Cycle& c : kMxicProtect) {
    hw::ShiftOut(s.hw, c.address, tMxicCycle.count);
    if (waitAfterShift) Wait(s, tMxicCycle);
    hw::WriteDataByte(s.hw, c.data, tMxicCycle.count);
    Wait(s, tMxicCycle);
    hw::StrobePulse(s.hw, tMxicCycle.count);
    Wait(s, tMxicCycle);
  }
  hw::ShiftOut(s.hw, address, tMxicCycle.count);
  Wait(s, tMxicCycle);
  BusMode(s);
  Strobe(s, false);
  Wait(s, tMxicOE);
  hw::StrobePulse(s.hw, width.count);
  hw::PowerDown(s.hw);
}
}  // namespace

void MxicSectorProtectWrite(Session& s, uint32_t address) { MxicProtectRun(s, true, address, tWPP1); }

void MxicChipUnprotectWrite(Session& s) { MxicProtectRun(s, false, 0x240, tWPP2); }

}  // namespace tilvar
