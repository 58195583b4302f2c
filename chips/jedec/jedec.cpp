#include "chips/jedec/jedec.h"
#include "chips/jedec/jedec_chips.h"
#include "chips/common/id_values.h"
#include "chips/jedec/jedec_state.h"

#include <algorithm>
#include <climits>

#include "chips/common/show_id.h"
#include "chips/common/generic.h"
#include "chips/common/parallel_common.h"
#include "chips/jedec/sector_protect.h"
#include "core/run_range.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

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
using parallel::Wait;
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
  Wait(s, 2);
  hw::SetData(s.hw, kD0, false);
}

}  // namespace

uint8_t DataCycleAndReadBack(Session& s, uint8_t d, int32_t pulse, int32_t recovery, int32_t settle) {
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
  Wait(s, 4);
  PutData(s, 0x98);
  Wait(s, 5);
  Strobe(s, true);
  Wait(s, 5);
  Strobe(s, false);
  Wait(s, 200);
}

void ResetCycle(Session& s) {
  Wait(s, 100);
  BusMode(s);
  Wait(s, 1);
  PutData(s, 0xF0);
  Strobe(s, true);
  Wait(s, 2);
  Strobe(s, false);
  Wait(s, 200);
}

void SendCycles(Session& s, CycleForm form, const Cycle* c, int count, int32_t strobe) {
  hw::Programmer& p = s.hw;
  const bool step = form == CycleForm::SF || form == CycleForm::AF;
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
        Wait(s, form == CycleForm::S || form == CycleForm::I2 || form == CycleForm::X ? 3
                : form == CycleForm::A                                                 ? 2
                                                                                       : 0);
        Strobe(s, true);
        Wait(s, form == CycleForm::S || form == CycleForm::A ? strobe
                : form == CycleForm::I2                      ? 5
                : form == CycleForm::X                       ? 1
                                                             : 2);
        Strobe(s, false);
        Wait(s, form == CycleForm::S || form == CycleForm::I2 ? 10
                : form == CycleForm::A                        ? 5
                : form == CycleForm::B                        ? 4
                                                              : 0);
        if (form == CycleForm::A && k == 2) Wait(s, 5);
        break;
      case CycleForm::SF:
      case CycleForm::AF:
        BusMode(s);
        PutData(s, d);
        if (form == CycleForm::SF) Wait(s, 2);
        Strobe(s, true);
        Wait(s, strobe);
        Strobe(s, false);
        Wait(s, form == CycleForm::SF ? 8 : 4);
        break;
      case CycleForm::E:
      case CycleForm::I1: {
        const int32_t w = form == CycleForm::E ? 2 : 4;
        hw::ShiftOut(p, a, w);
        Wait(s, 4);
        hw::WriteDataByte(p, d, form == CycleForm::E ? 0 : 4);
        Wait(s, 4);
        hw::StrobePulse(p, 10);
        Wait(s, 20);
        break;
      }
    }
    if (step) {
      OneBitStep(s, k + 1 < count ? c[k + 1].address : 0x5555);
      if (form == CycleForm::AF && k == 2) Wait(s, 2);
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
  const RunEnd end = ProgramLoop(s, {11, 5, 5, kNoLimit}, [&s, form](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    SendCycles(s, form, kProgramPrefix, 3, p);
    hw::ShiftAddress(s.hw, a);
    return DataCycleAndReadBack(s, d, p, w, 2);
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
  Wait(s, 1000);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  const CycleForm form = s.profile.FastProgram ? CycleForm::AF : CycleForm::A;
  const RunEnd end = ProgramLoop(s, {10, 2, 2, kNoLimit}, [&s, form](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    SendCycles(s, form, kProgramPrefix, 3, p);
    hw::ShiftOut(s.hw, a, 1);
    hw::WriteDataByte(s.hw, d, 2);
    hw::StrobePulse(s.hw, p);
    Wait(s, w);
    PutData(s, 0);
    SerialMode(s);
    Wait(s, 2);
    return hw::ReadDataByte(s.hw);
  });
  // A mismatch has already powered the board down.
  if (end != RunEnd::Mismatch) {
    ResetLine(s, false);
    Wait(s, 100);
  }
  FinishProgram(s, end, saved);
}

void JedecUnlockBypassProgram(Session& s) { UnlockBypassRun(s, kBypassEntry, kBypassExit, 1500); }

void UnlockBypassRun(Session& s, const Cycle (&entry)[3], const Cycle (&exit)[2], int32_t exitWait) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  ResetLine(s, ResetAt12V(s));
  Wait(s, 500);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
  SendCycles(s, CycleForm::B, entry, 3, 0);
  // Retries lengthen only the recovery wait, never the strobe.
  const RunEnd end = ProgramLoop(s, {11, 0, 20, 100}, [&s](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    hw::ShiftAddress(s.hw, a);
    BusMode(s);
    PutData(s, 0xA0);
    Wait(s, 1);
    Strobe(s, true);
    Wait(s, 2);
    Strobe(s, false);
    Wait(s, 5);
    return DataCycleAndReadBack(s, d, p, w, 1);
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
  SetProcessGauge(s, T("Czas kasowania 40 sek         "), 4000, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  Strobe(s, false);
  ResetLine(s, ResetAt12V(s));
  Wait(s, 1000);
  SendCycles(s, CycleForm::E, kChipErase, 6, 0);
  SerialMode(s);
  ChipErasePoll(
      s, 4000,
      [&s] {
        Wait(s, 10000);
        return StatusByte(s);
      },
      T("Układ nie skasowany - brak DQ7 po 40 sek"), T(kCancelled));
}

// ---------------------------------------------------------------------------
// Electronic ID

void JedecIdForm1(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Wait(s, 100);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  SendCycles(s, CycleForm::I1, kAutoselectEntry, 3, 0);
  Wait(s, 1000);
  hw::ShiftOut(s.hw, 0, 0);
  uint8_t m = hw::ReadDataByte(s.hw);
  Wait(s, 500);
  hw::ShiftOut(s.hw, 1, 0);
  uint8_t d = hw::ReadDataByte(s.hw);
  if (m == 0x7F && d == 0x7F) {
    hw::ShiftOut(s.hw, 0x100, 0);
    m = hw::ReadDataByte(s.hw);
    Wait(s, 500);
    hw::ShiftOut(s.hw, 0x101, 0);
    d = hw::ReadDataByte(s.hw);
  }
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
  Wait(s, 10);
  const uint8_t m = ReadAt(s, 0);
  const uint8_t d = ReadAt(s, 1);
  const uint8_t m2 = ReadAt(s, 0x100);
  const uint8_t d2 = ReadAt(s, 0x101);
  // The top boot block's lockout byte lives in the top block (xxFF2); reading
  // address 2 twice would show the bottom block's state for both.
  const uint32_t top = s.buf.DeviceSize >= 0x10 ? s.buf.DeviceSize - 0x0E : 2;
  IdValuesOf(s).BootLockTop = ReadAt(s, top);
  IdValuesOf(s).BootLockBottom = ReadAt(s, 2);
  Wait(s, 10);
  SendCycles(s, CycleForm::X, kAutoselectExit, 3, 0);
  Wait(s, 10000);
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
  Wait(s, 100);
  SendCycles(s, CycleForm::I2, kAutoselectEntry, 3, 0);
  Wait(s, 100);
  const uint8_t r = ReadAt(s, address);
  Wait(s, 100);
  SendCycles(s, CycleForm::X, kAutoselectExit, 3, 0);
  hw::PowerDown(s.hw);
  return r;
}

namespace {
// The six protect cycles; the chip unprotect leaves out the wait between the
// address shift and the data.
void MxicProtectCycles(Session& s, bool waitAfterShift) {
  for (const Cycle& c : kMxicProtect) {
    hw::ShiftOut(s.hw, c.address, 4);
    if (waitAfterShift) Wait(s, 4);
    hw::WriteDataByte(s.hw, c.data, 4);
    Wait(s, 4);
    hw::StrobePulse(s.hw, 4);
    Wait(s, 4);
  }
}
// The final write pulse carries whatever the data register holds.
void MxicFinalPulse(Session& s, uint32_t address, int32_t width) {
  hw::ShiftOut(s.hw, address, 4);
  Wait(s, 4);
  BusMode(s);
  Strobe(s, false);
  Wait(s, 5);
  hw::StrobePulse(s.hw, width);
  hw::PowerDown(s.hw);
}
}  // namespace

// The protect and unprotect write pulses: the MXIC sheets' minimum widths
// tWPP1 10 us and tWPP2 12 ms (a pulse lasts one tick more than its wait).
// Shorter ones (4 and 2000 ticks were given) leave the protection cells as
// they were.
constexpr int32_t kProtectPulse = 12;       // 10.9 us
constexpr int32_t kUnprotectPulse = 14318;  // 12.0 ms

void MxicSectorProtectWrite(Session& s, uint32_t address) {
  hw::PowerUp(s.hw);
  Strobe(s, false);
  Wait(s, 100);
  MxicProtectCycles(s, true);
  MxicFinalPulse(s, address, kProtectPulse);
}

void MxicChipUnprotectWrite(Session& s) {
  hw::PowerUp(s.hw);
  Strobe(s, false);
  Wait(s, 100);
  MxicProtectCycles(s, false);
  MxicFinalPulse(s, 0x240, kUnprotectPulse);
}

}  // namespace tilvar
