#include "chips/fwh/fwh.h"
#include "chips/common/boot_block_state.h"
#include "chips/fwh/fwh_chips.h"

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
// significant first (serial mode, then `wait` ticks before the first bit).
void ShiftField(Session& s, uint32_t value, uint32_t bits, int32_t wait) {
  hw::Programmer& p = s.hw;
  const int32_t savedBits = p.AddressBits;
  const uint32_t savedTop = p.AddressTopBit;
  p.AddressBits = static_cast<int32_t>(bits) - 1;
  p.AddressTopBit = 1u << (bits - 1);
  hw::ShiftOut(p, value, wait);
  p.AddressBits = savedBits;
  p.AddressTopBit = savedTop;
}

// The byte at address: the address cycle, `settle` ticks, the outputs on.
uint8_t ReadAt(Session& s, uint32_t address, int32_t settle) {
  FwhShiftAddress(s, address);
  Wait(s, settle);
  SerialMode(s);
  Wait(s, 2);
  const uint8_t b = hw::ReadDataByte(s.hw);
  BusMode(s);
  Wait(s, 2);
  return b;
}

// The opening every run shares after its power-up: the strobe low, the
// parallel mode, a settling wait, the address register's top address.
void OpenRun(Session& s, int32_t settle) {
  Strobe(s, false);
  ParallelMode(s, true);
  Wait(s, settle);
  FwhShiftAddress(s, 0xFFFFFF);
}

// A command cycle at a JEDEC address: data on the bus `before` ticks before
// the strobe of `pulse`, `after` ticks after it (`lead`: after the address).
struct CycleTimes {
  int32_t lead, before, pulse, after;
};
void Cycles(Session& s, const Cycle* cycles, int count, const CycleTimes& t) {
  for (int k = 0; k < count; ++k) {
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
// place), then `settle` ticks.
void StatusClear(Session& s, int32_t settle) {
  hw::WriteDataByte(s.hw, 0x50, 0);
  Wait(s, 4);
  hw::StrobePulse(s.hw, s.profile.ProgramPulseTicks);
  Wait(s, settle);
}

// A byte program ends within microseconds, a 64 KiB block erase within
// seconds; a chip still busy well past that is not going to finish.
constexpr double kProgramLimitSeconds = 0.005;
constexpr double kEraseLimitSeconds = 10.0;

// The compare loop of the verify and the blank check: chip addresses first +
// 0 .. last against want(i), five reads each; the fifth difference goes to
// report(i, byte).
template <class Want, class Report>
void CompareRun(Session& s, const char* caption, GaugeColour colour, int gaugeMax, int32_t modeWait, int32_t settle,
                int32_t endWait, uint32_t first, uint64_t last, Want want, Report report) {
  hw::PowerUp(s.hw);
  Strobe(s, !s.profile.Epr64Mode);
  Wait(s, 100);
  SetProcessGauge(s, caption, gaugeMax, colour);
  ParallelMode(s, true);
  Wait(s, modeWait);
  s.OperationFailed = 0;
  FwhShiftAddress(s, 0xFFFFFF);
  CheckBytes(s, last, want, [&s, first, settle](uint64_t i) { return ReadAt(s, first + static_cast<uint32_t>(i), settle); },
             report, Cancelled());
  ParallelMode(s, false);
  Wait(s, endWait);
  s.VerifyAfterProgram = true;
  hw::PowerDown(s.hw);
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
  ShiftField(s, address, kRowBits, 2);
  Wait(s, 2);
  RowColumnLine(s, false);
  Wait(s, s.PowerOnDelayTicks);
  ShiftField(s, address >> kRowBits, kColumnBits, 0);
  Wait(s, 2);
  BusMode(s);
  Wait(s, 4);
  RowColumnLine(s, true);
  Wait(s, 20);
}

void FwhRead(Session& s) {
  ReadRun(
      s, {100, T("Odczyt...   "), false, false, T("Anulowano odczyt!"), T("Odczytano OK")}, [&s] { OpenRun(s, 1000); },
      [&s](uint32_t address) { return ReadAt(s, address, 2); },
      [&s] {
        ParallelMode(s, false);
        Wait(s, 1500);
      });
}

void FwhVerify(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  if (!s.VerifyAfterProgram && b.BufferOffset != 0 && !ConfirmOffset(s)) return;
  const uint32_t count = RunCount(b);
  if (count == 0) return;
  const bool afterProgram = s.VerifyAfterProgram;
  CompareRun(
      s, T("Weryfikacja..."), GaugeColour::Green, static_cast<int>(count) - 2, 2000, 5, 500, b.BufferOffset, count - 1,
      [&b](uint64_t i) { return b.Get(i); },
      [&s, &b](uint64_t i, uint8_t got) { ReportMismatch(s, static_cast<uint32_t>(i), b.BufferOffset, got); });
  b.DeviceSize = b.FullDeviceSize;
  if (!s.OperationFailed && !afterProgram) Message(s, T("Weryfikacja OK  "), kSuccess);
}

void FwhBlankCheck(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  if (size == 0) return;
  CompareRun(
      s, T("Test układu     "), GaugeColour::White, static_cast<int>(size) - 1, 1000, 2, 1500, 0, size - 1,
      [](uint64_t) { return uint8_t{0xFF}; },
      // Said as every blank check says it: there is no buffer to differ from.
      [&s](uint64_t i, uint8_t) { AbortWithMessage(s, Format(T("Układ zapisany ($%.6X)     "), static_cast<unsigned>(i))); });
  if (!s.OperationFailed) Message(s, T("Układ pusty "), kSuccess);
}

// ---------------------------------------------------------------------------
// DeviceType 34: the Intel command set

void FwhIntelProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  OpenRun(s, 1000);
  s.OperationFailed = 0;
  StatusClear(s, 1000);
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
        hw::WriteDataByte(s.hw, 0x40, 0);
        Wait(s, 2);
        hw::StrobePulse(s.hw, twp);
        Wait(s, 2);
        hw::WriteDataByte(s.hw, d, 0);
        Wait(s, 2);
        hw::StrobePulse(s.hw, twp);
        Wait(s, s.profile.WriteCycleTicks);
        PutData(s, 0);
        uint8_t status = 0;
        if (intel::StatusPoll(s, 2, kProgramLimitSeconds, status, Cancelled()) != intel::Poll::Ready) {
          stop = true;
          break;
        }
        const bool vpp = status & 0x08;
        if (!vpp && !(status & 0x10)) break;
        if (n == 10) {
          s.OperationFailed = 1;
          AbortWithMessage(s, vpp ? T("  Błąd Vpp       ") : T("  Błąd programu     "));
          stop = true;
          break;
        }
        // The error bits stay set until cleared: the next attempt must not read them again.
        StatusClear(s, vpp ? s.profile.WriteCycleTicks : 100);
      }
    }
    if (!stop && CancelledAt(s, i, Cancelled())) stop = true;
  }
  ParallelMode(s, false);
  Wait(s, 1000);
  FinishProgram(s, s.OperationFailed ? RunEnd::Mismatch : RunEnd::Done, saved, FwhVerify);
}

void FwhBlockErase(Session& s) {
  const std::vector<uint32_t> blocks = BuildBlockMap(BootOf(s).Geometry);
  SetProcessGauge(s, T("Kasowanie 50 sek   "), static_cast<int>(blocks.size()), GaugeColour::White);
  hw::PowerUp(s.hw);
  OpenRun(s, 1000);
  s.OperationFailed = 0;
  StatusClear(s, 1000);
  FwhShiftAddress(s, 0xFFFFFF);
  for (size_t k = 0; k < blocks.size(); ++k) {
    FwhShiftAddress(s, blocks[k]);
    hw::WriteDataByte(s.hw, 0x20, 0);
    hw::StrobePulse(s.hw, 5);
    hw::WriteDataByte(s.hw, 0xD0, 0);
    hw::StrobePulse(s.hw, 5);
    Wait(s, 500);
    uint8_t status = 0;
    if (intel::StatusPoll(s, 4, kEraseLimitSeconds, status, Cancelled()) != intel::Poll::Ready) break;
    const char* error = nullptr;
    if (status & 0x08) {
      StatusClear(s, 1000);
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
  Wait(s, 200);
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Skasowano OK   "), kSuccess);
}

namespace {

// An identifier byte: the address cycle, a settling wait, the outputs on.
uint8_t IdByte(Session& s, uint32_t address) {
  FwhShiftAddress(s, address);
  Wait(s, 100);
  SerialMode(s);
  Wait(s, 3);
  return hw::ReadDataByte(s.hw);
}

}  // namespace

void FwhIntelId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  OpenRun(s, 1000);
  StatusClear(s, 1000);
  FwhShiftAddress(s, 0xFFFFFF);
  hw::WriteDataByte(s.hw, 0x90, 5);
  Wait(s, 10);
  hw::StrobePulse(s.hw, 5);
  Wait(s, 10);
  const uint8_t m = IdByte(s, 0);
  const uint8_t d = IdByte(s, 1);
  ParallelMode(s, false);
  Wait(s, 500);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

// ---------------------------------------------------------------------------
// DeviceType 35: the JEDEC command set

void FwhJedecProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  hw::PowerUp(s.hw);
  OpenRun(s, 1000);
  s.OperationFailed = 0;
  const RunEnd end = ProgramLoop(s, Retry{10, 2, 2, kNoLimit, -1, -1, Cancelled()}, [&s](uint32_t address, uint8_t d, int32_t p, int32_t w) {
    Cycles(s, kProgramPrefix, 3, {0, 3, p, 5});
    Wait(s, 5);
    FwhShiftAddress(s, address);
    BusMode(s);
    PutData(s, d);
    Wait(s, 2);
    hw::StrobePulse(s.hw, p);
    Wait(s, w);
    PutData(s, 0);
    SerialMode(s);
    Wait(s, 2);
    const uint8_t r = hw::ReadDataByte(s.hw);
    BusMode(s);
    return r;
  });
  ParallelMode(s, false);
  Wait(s, 1000);
  FinishProgram(s, end, saved, FwhVerify);
}

void FwhChipErase(Session& s) {
  SetProcessGauge(s, T("Czas kasowania 40 sek         "), 4000, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  OpenRun(s, 1000);
  s.OperationFailed = 0;
  Cycles(s, kChipErase, 6, {10, 5, 10, 20});
  SerialMode(s);
  ChipErasePoll(
      s, 4000,
      [&s] {
        Wait(s, 10000);
        const uint8_t v = StatusByte(s);
        Wait(s, 5);
        return v;
      },
      T("Układ nie skasowany - brak DQ7 po 40 sek"), Cancelled(),
      [&s] {
        ParallelMode(s, false);
        Wait(s, 100);
      });
}

void FwhJedecId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  OpenRun(s, 1000);
  const int32_t twp = s.profile.ProgramPulseTicks;
  Cycles(s, kIdEntry, 3, {0, 5, twp, 5});
  Wait(s, 10);
  uint8_t id[2] = {};
  for (uint32_t a = 0; a < 2; ++a) {
    FwhShiftAddress(s, a);
    Wait(s, 50);
    PutData(s, 0);
    Wait(s, 5);
    SerialMode(s);
    Wait(s, 10);
    id[a] = hw::ReadDataByte(s.hw);
    BusMode(s);
    Wait(s, 100);
  }
  Cycles(s, kIdExit, 3, {0, 4, twp, 10});
  ParallelMode(s, false);
  Wait(s, 5000);
  hw::PowerDown(s.hw);
  ShowChipId8(s, id[0], id[1]);
}

}  // namespace tilvar
