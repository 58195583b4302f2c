#include "chips/fwh/fwh.h"
#include "chips/common/boot_block_state.h"
#include "chips/fwh/fwh_chips.h"
#include "chips/fwh/fwh_timing.h"

#include <vector>

#include "chips/common/show_id.h"
#include "chips/common/block_map.h"
#include "chips/common/generic.h"
#include "chips/common/intel_status.h"
#include "chips/common/command_cycle.h"
#include "chips/common/erase_poll.h"
#include "chips/common/parallel_common.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace fwh_timing;

namespace {

// This family's own word for a cancelled run (the read keeps its own).
const char* Cancelled() { return T("Anulowano wykonanie!"); }

// Control bit 0 cleared puts the chip in its parallel programming mode for
// the whole run; control bit 2 is its R/C line (and, through the adapter's RC
// network, its supply).
void ParallelMode(Session& s, bool on) { Ctl(s, kC0, !on); }
void RowColumnLine(Session& s, bool high) { Ctl(s, hw::kC2, high); }
void Strobe(Session& s, bool on) { Ctl(s, kC3, on); }

constexpr uint32_t kRowBits = 11;
constexpr uint32_t kColumnBits = 9;

// The low `bits` bits of value through the address register, most
// significant first (serial mode, then `wait` before the first bit).
void ShiftField(Session& s, uint32_t value, uint32_t bits, Ticks wait) {
  hw::Programmer& p = s.hw;
  const int32_t savedBits = p.AddressBits;
  const uint32_t savedTop = p.AddressTopBit;
  p.AddressBits = static_cast<int32_t>(bits) - 1;
  p.AddressTopBit = 1u << (bits - 1);
  hw::ShiftOut(p, value, wait.count);
  p.AddressBits = savedBits;
  p.AddressTopBit = savedTop;
}

// The byte at address: the address cycle, `settle`, the outputs on.
uint8_t ReadAt(Session& s, uint32_t address, Ticks settle) {
  FwhShiftAddress(s, address);
  Wait(s, settle);
  SerialMode(s);
  Wait(s, tOEfwh);
  const uint8_t b = hw::ReadDataByte(s.hw);
  BusMode(s);
  Wait(s, tOEfwh);
  return b;
}

// The opening every run shares after its power-up: the strobe low, the
// parallel mode, a settling wait, the address register's top address.
void OpenRun(Session& s, Ticks settle = tPM) {
  Strobe(s, false);
  ParallelMode(s, true);
  Wait(s, settle);
  FwhShiftAddress(s, 0xFFFFFF);
}

// A command cycle at a JEDEC address: data on the bus `before` ticks before
// the strobe of `pulse`, `after` ticks after it (`lead`: after the address).
struct CycleTimes {
  Ticks lead, before, pulse, after;
};
template <size_t N>
void Cycles(Session& s, const Cycle (&cycles)[N], const CycleTimes& t) {
  for (size_t k = 0; k < N; ++k) {
    FwhShiftAddress(s, cycles[k].address);
    Wait(s, t.lead);
    BusMode(s);
    PutData(s, cycles[k].data);
    Wait(s, t.before);
    Strobe(s, true);
    Wait(s, t.pulse);
    Strobe(s, false);
    Wait(s, t.after);
  }
}

constexpr Cycle kProgramPrefix[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}};
constexpr Cycle kIdEntry[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}};
constexpr Cycle kIdExit[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xF0}};
constexpr Cycle kChipErase[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x10}};

// The Intel status register's error bits cleared (0x50 at the address in
// place), then `settle`.
void StatusClear(Session& s, Ticks settle = tClearRecover) {
  hw::WriteDataByte(s.hw, 0x50, tNone.count);
  Wait(s, tDSclear);
  hw::StrobePulse(s.hw, s.profile.ProgramPulseTicks);
  Wait(s, settle);
}

// The opening of the verify and the blank check: the strobe at rest, the
// parallel mode, the address register's top address.
void OpenCompare(Session& s, Ticks modeWait) {
  hw::PowerUp(s.hw);
  Strobe(s, !s.profile.Epr64Mode);
  Wait(s, tStrobeIdle);
  ParallelMode(s, true);
  Wait(s, modeWait);
  FwhShiftAddress(s, 0xFFFFFF);
}

void CloseCompare(Session& s, Ticks endWait) {
  ParallelMode(s, false);
  Wait(s, endWait);
}

// ---------------------------------------------------------------------------
// Selection

// What both handlers copy from the chip's record (an item without a record
// of this family copies nothing).
void SelectHub(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const FwhChip* r = FwhRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    DeviceProfile& p = s.profile;
    p.At49F00xMode = false;
    s.controls.cbProtect_enabled = false;
    p.ChipPackage = chip.package;
    SetBufferSize(s, chip.size);
    s.controls.lbAdapter = T(chip.adapter);
    s.controls.edOffset_enabled = false;
    s.PowerOnDelayTicks = r->rowColumnDelay.count;
    p.Skip0xFF = true;
    p.DeviceType = r->type;
    p.ProgramPulseTicks = chip.programPulse.count;
    p.WriteCycleTicks = chip.writeCycle.count;
    p.Epr64Mode = true;
    if (r->blockGeometry >= 0) {
      BootOf(s).Geometry = r->blockGeometry;
      BootOf(s).BlockMap = BuildBlockMap(r->blockGeometry);
    }
    return chip.dipPattern;
  });
}

}  // namespace

void N82802AB_Click(Session& s, const MenuItem& item) { SelectHub(s, item); }

void SST49LF002_Click(Session& s, const MenuItem& item) { SelectHub(s, item); }

// ---------------------------------------------------------------------------
// Address cycle, read, verify, blank check

void FwhShiftAddress(Session& s, uint32_t address) {
  ShiftField(s, address, kRowBits, tRowSetup);
  Wait(s, tAS);
  RowColumnLine(s, false);
  Wait(s, s.PowerOnDelayTicks);
  ShiftField(s, address >> kRowBits, kColumnBits, tNone);
  Wait(s, tAS);
  BusMode(s);
  Wait(s, tBusAddress);
  RowColumnLine(s, true);
  Wait(s, tAH);
}

void FwhRead(Session& s) {
  ReadRun(
      s, {tReadSettle, T("Odczyt...   "), false, false, T("Anulowano odczyt!"), T("Odczytano OK")}, [&s] { OpenRun(s); },
      [&s](uint32_t address) { return ReadAt(s, address, tAAread); },
      [&s] {
        ParallelMode(s, false);
        Wait(s, tPMoffRead);
      });
}

void FwhVerify(Session& s) {
  const ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0 || RunCount(b) == 0) return;
  // The frame asks the offset (not when it closes a program run) and reports
  // a difference at its chip address.
  frame::Verify(
      s, {.caption = T("Weryfikacja..."), .tries = kVerifyReads, .cancelled = Cancelled(), .fromOffset = true},
      [&s] { OpenCompare(s, tPMverify); }, [&s](uint32_t address) { return ReadAt(s, address, tAAverify); },
      [&s] { CloseCompare(s, tPMoffVerify); });
}

void FwhBlankCheck(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  if (size == 0) return;
  frame::BlankCheck(
      s,
      {.caption = T("Test układu     "),
       .blank = T("Układ pusty "),
       .tries = kVerifyReads,
       .cancelled = Cancelled(),
       .gaugeMax = static_cast<int>(size) - 1},
      [&s] { OpenCompare(s, tPM); }, [&s](uint32_t i) { return ReadAt(s, i, tAAread); },
      // Said as every blank check says it: there is no buffer to differ from.
      [&s](uint32_t i, uint32_t) { AbortWithMessage(s, Format(T("Układ zapisany ($%.6X)     "), i)); },
      [&s] {
        CloseCompare(s, tPMoffRead);
        s.VerifyAfterProgram = true;
      });
}

// ---------------------------------------------------------------------------
// DeviceType 34: the Intel command set

void FwhIntelProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  OpenRun(s);
  s.OperationFailed = 0;
  StatusClear(s);
  FwhShiftAddress(s, 0xFFFFFF);
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  const int32_t twp = s.profile.ProgramPulseTicks;
  bool stop = false;
  for (uint32_t i = 0; i < count && !stop; ++i) {
    const uint8_t d = b[i];
    if (!(d == 0xFF && s.profile.Skip0xFF)) {
      for (int n = 1;; ++n) {
        FwhShiftAddress(s, b.BufferOffset + i);
        hw::WriteDataByte(s.hw, 0x40, tNone.count);
        Wait(s, tDS);
        hw::StrobePulse(s.hw, twp);
        Wait(s, tDS);
        hw::WriteDataByte(s.hw, d, tNone.count);
        Wait(s, tDS);
        hw::StrobePulse(s.hw, twp);
        Wait(s, s.profile.WriteCycleTicks);
        PutData(s, 0);
        uint8_t status = 0;
        if (intel::StatusPoll(s, tStatus.count, kProgramLimitSeconds, status, Cancelled()) != intel::Poll::Ready) {
          stop = true;
          break;
        }
        const bool vpp = status & 0x08;
        if (!vpp && !(status & 0x10)) break;
        if (n == kProgramAttempts) {
          s.OperationFailed = 1;
          AbortWithMessage(s, vpp ? T("  Błąd Vpp       ") : T("  Błąd programu     "));
          stop = true;
          break;
        }
        // The error bits stay set until cleared: the next attempt must not read them again.
        StatusClear(s, vpp ? Ticks{s.profile.WriteCycleTicks} : tClearRetry);
      }
    }
    if (!stop && CancelledAt(s, i, Cancelled())) stop = true;
  }
  ParallelMode(s, false);
  Wait(s, tPMoff);
  FinishProgram(s, s.OperationFailed ? RunEnd::Mismatch : RunEnd::Done, saved, FwhVerify);
}

void FwhBlockErase(Session& s) {
  const std::vector<uint32_t> blocks = BuildBlockMap(BootOf(s).Geometry);
  SetProcessGauge(s, T("Kasowanie 50 sek   "), static_cast<int>(blocks.size()), GaugeColour::White);
  hw::PowerUp(s.hw);
  OpenRun(s);
  s.OperationFailed = 0;
  StatusClear(s);
  FwhShiftAddress(s, 0xFFFFFF);
  for (size_t k = 0; k < blocks.size(); ++k) {
    FwhShiftAddress(s, blocks[k]);
    hw::WriteDataByte(s.hw, 0x20, tNone.count);
    hw::StrobePulse(s.hw, tWPerase.count);
    hw::WriteDataByte(s.hw, 0xD0, tNone.count);
    hw::StrobePulse(s.hw, tWPerase.count);
    Wait(s, tEraseSetup);
    uint8_t status = 0;
    if (intel::StatusPoll(s, tStatusErase.count, kEraseLimitSeconds, status, Cancelled()) != intel::Poll::Ready) break;
    const char* error = nullptr;
    if (status & 0x08) {
      StatusClear(s);
      error = T("   Błąd Vpp       ");
    } else if ((status & 0x30) == 0x30) {
      error = T(" Błąd poleceń          ");
    } else if (status & 0x20) {
      error = T(" Błąd kasowania   ");
    }
    if (error) {
      s.OperationFailed = 1;
      AbortWithMessage(s, error);
      break;
    }
    if (CancelledAt(s, static_cast<uint32_t>(k), Cancelled())) break;
  }
  ParallelMode(s, false);
  Wait(s, tPMoffErase);
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Skasowano OK   "), kSuccess);
}

namespace {

// An identifier byte: the address cycle, a settling wait, the outputs on.
uint8_t IdByte(Session& s, uint32_t address) {
  FwhShiftAddress(s, address);
  Wait(s, tAAid);
  SerialMode(s);
  Wait(s, tOEid);
  return hw::ReadDataByte(s.hw);
}

}  // namespace

void FwhIntelId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  OpenRun(s);
  StatusClear(s);
  FwhShiftAddress(s, 0xFFFFFF);
  hw::WriteDataByte(s.hw, 0x90, tIdCommand.count);
  Wait(s, tIdSetup);
  hw::StrobePulse(s.hw, tWPid.count);
  Wait(s, tIdSetup);
  const uint8_t m = IdByte(s, 0);
  const uint8_t d = IdByte(s, 1);
  ParallelMode(s, false);
  Wait(s, tPMoffVerify);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

// ---------------------------------------------------------------------------
// DeviceType 35: the JEDEC command set

void FwhJedecProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  OpenRun(s);
  s.OperationFailed = 0;
  const Retry retry{kProgramAttempts, tWPstep.count, tWCstep.count, kNoLimit, -1, -1, Cancelled()};
  const RunEnd end = ProgramLoop(s, retry, [&s](uint32_t address, uint8_t d, int32_t p, int32_t w) {
    Cycles(s, kProgramPrefix, {tNone, tDSjedec, Ticks{p}, tWPHjedec});
    Wait(s, tWPHjedec);
    FwhShiftAddress(s, address);
    BusMode(s);
    PutData(s, d);
    Wait(s, tDS);
    hw::StrobePulse(s.hw, p);
    Wait(s, w);
    PutData(s, 0);
    SerialMode(s);
    Wait(s, tOEfwh);
    const uint8_t r = hw::ReadDataByte(s.hw);
    BusMode(s);
    return r;
  });
  ParallelMode(s, false);
  Wait(s, tPMoff);
  FinishProgram(s, end, saved, FwhVerify);
}

void FwhChipErase(Session& s) {
  SetProcessGauge(s, T("Czas kasowania 40 sek         "), kErasePolls, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  OpenRun(s);
  s.OperationFailed = 0;
  Cycles(s, kChipErase, {tEraseLead, tEraseDS, tEraseWP, tEraseWPH});
  SerialMode(s);
  ChipErasePoll(
      s, kErasePolls,
      [&s] {
        Wait(s, tErasePoll);
        const uint8_t v = StatusByte(s);
        Wait(s, tPollGap);
        return v;
      },
      T("Układ nie skasowany - brak DQ7 po 40 sek"), Cancelled(),
      [&s] {
        ParallelMode(s, false);
        Wait(s, tPMoffChipErase);
      });
}

void FwhJedecId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  OpenRun(s);
  const Ticks twp{s.profile.ProgramPulseTicks};
  Cycles(s, kIdEntry, {tNone, tIdEntryDS, twp, tIdEntryDS});
  Wait(s, tIdEntered);
  uint8_t id[2] = {};
  for (uint32_t a = 0; a < 2; ++a) {
    FwhShiftAddress(s, a);
    Wait(s, tAAjedecId);
    PutData(s, 0);
    Wait(s, tBusOff);
    SerialMode(s);
    Wait(s, tOEjedecId);
    id[a] = hw::ReadDataByte(s.hw);
    BusMode(s);
    Wait(s, tIdByteGap);
  }
  Cycles(s, kIdExit, {tNone, tIdExitDS, twp, tIdExitWPH});
  ParallelMode(s, false);
  Wait(s, tPMoffJedecId);
  hw::PowerDown(s.hw);
  ShowChipId8(s, id[0], id[1]);
}

}  // namespace tilvar
