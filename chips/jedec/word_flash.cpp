#include "chips/jedec/word_flash.h"
#include "chips/jedec/jedec_chips.h"
#include "chips/jedec/jedec_state.h"
#include "chips/common/cfi_state.h"

#include <algorithm>

#include "chips/common/show_id.h"
#include "chips/jedec/jedec.h"
#include "chips/common/parallel_common.h"
#include "chips/common/word_bus.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using namespace parallel;
using hw::kD0;
using hw::kD1;

constexpr const char* kCancelled = TN("Anulowano wykonanie ");

// Byte mode: A-1 is the part's lowest address pin, so the unlock addresses
// 0xAAA/0x555 of the sheets read 0xAAAAA/0x55555 on 20 lines. Word mode:
// 0x555/0x2AA (0x5555/0x2AAA on the SST parts) read 0x55555/0xAAAAA.
constexpr uint32_t kByteA = 0xAAAAA, kByteB = 0x55555;
constexpr uint32_t kWordA = 0x55555, kWordB = 0xAAAAA;

constexpr Cycle kByteProgram[] = {{kByteA, 0xAA}, {kByteB, 0x55}, {kByteA, 0xA0}};
constexpr Cycle kByteAutoselect[] = {{kByteA, 0xAA}, {kByteB, 0x55}, {kByteA, 0x90}};
constexpr Cycle kByteErase[] = {{kByteA, 0xAA}, {kByteB, 0x55}, {kByteA, 0x80},
                                {kByteA, 0xAA}, {kByteB, 0x55}, {kByteA, 0x10}};
constexpr Cycle kByteBypassEntry[] = {{kByteA, 0xAA}, {kByteB, 0x55}, {kByteA, 0x20}};
constexpr Cycle kByteBypassReset[] = {{kByteA, 0x90}, {kByteB, 0xF0}};
constexpr Cycle kWordProgram[] = {{kWordA, 0xAA}, {kWordB, 0x55}, {kWordA, 0xA0}};
constexpr Cycle kWordAutoselect[] = {{kWordA, 0xAA}, {kWordB, 0x55}, {kWordA, 0x90}};
constexpr Cycle kWordErase[] = {{kWordA, 0xAA}, {kWordB, 0x55}, {kWordA, 0x80},
                                {kWordA, 0xAA}, {kWordB, 0x55}, {kWordA, 0x10}};
constexpr Cycle kWordBypassEntry[] = {{kWordA, 0xAA}, {kWordB, 0x55}, {kWordA, 0x20}};
constexpr Cycle kWordBypassReset[] = {{kWordA, 0x90}, {kWordB, 0xF0}};

// The low address bit each one-bit step brings in after the cycles of the
// program prefix: byte mode 0xAAAAA -> 0x55555 -> 0xAAAAA (-> 0xAAAAA),
// word mode 0x55555 -> 0xAAAAA -> 0x55555 (-> 0x55555).
constexpr bool kByteSteps[] = {true, false, false};
constexpr bool kWordSteps[] = {false, true, true};

void Strobe(Session& s, bool on) { Ctl(s, kC3, on); }

// A command cycle's waits: after the data is on the bus, the strobe, after it.
struct CycleWaits {
  int32_t before, pulse, after;
};

// The program prefix with the one-bit address step: the first address is
// shifted once, each later one is one clock of the address register away
// (the chip decodes only its low command lines).
void OneBitPrefix(Session& s, const Cycle (&cycles)[3], const bool (&steps)[3]) {
  hw::ShiftAddress(s.hw, cycles[0].address);
  for (int k = 0; k < 3; ++k) {
    BusMode(s);
    PutData(s, cycles[k].data);
    Strobe(s, true);
    Wait(s, 2);
    Strobe(s, false);
    Wait(s, 4);
    PutData(s, 0);
    SerialMode(s);
    hw::SetData(s.hw, kD1, steps[k]);
    hw::SetData(s.hw, kD0, true);
    hw::SetData(s.hw, kD0, false);
  }
}

// Command words behind the 16-bit adapter (high byte 0), each at its own
// shifted address.
void WordCycles(Session& s, const Cycle* c, int count, int32_t settle, CycleWaits w) {
  for (int k = 0; k < count; ++k) {
    hw::ShiftAddress(s.hw, c[k].address);
    hw::PutDataWord(s.hw, 0, c[k].data, settle);
    Wait(s, w.before);
    Strobe(s, true);
    Wait(s, w.pulse);
    Strobe(s, false);
    Wait(s, w.after);
  }
}

// The opening of the program runs: supply, the RESET line, the address
// register cleared.
void OpenProgramBoard(Session& s) {
  hw::PowerUp(s.hw);
  ResetLine(s, ResetAt12V(s));
  Wait(s, 500);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
}

// The DQ7 poll that ends a chip erase: "polls" polls, status() returns the
// byte the chip shows.
void ErasePoll(Session& s, int polls, const std::function<uint8_t()>& status) {
  ChipErasePoll(s, polls, status, T("Błąd kasowania!    "), T(kCancelled));
}

}  // namespace

// ---------------------------------------------------------------------------
// Selection

namespace {

// What both handlers take from the record and set alike; nullptr: the item
// has no chip of this family.
const JedecChip* WordFlashPresets(Session& s, const MenuItem& item) {
  const JedecChip* r = JedecRecord(item.record);
  if (!r) return nullptr;
  DeviceProfile& p = s.profile;
  SetBufferSize(s, r->chip.Bytes());
  p.ProgramPulseTicks = r->chip.programPulse.count;
  p.WriteCycleTicks = r->chip.writeCycle.count;
  p.Skip0xFF = true;
  p.Epr64Mode = true;
  p.At49F00xMode = false;
  p.DeviceType = r->type;
  p.ChipPackage = r->chip.package;
  s.controls.lbAdapter = r->chip.adapter;
  JedecChipOf(s).StatusRegisterProgram = r->statusRegisterProgram;
  s.controls.cbFujitsu_fastmode_visible = true;
  JedecGroupOf(s).cbFujitsu_fastmode_caption = T("Szybki tryb programowania (Fujitsu)  ");
  return r;
}

}  // namespace

void Am29Fx00_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const JedecChip* r = WordFlashPresets(s, item);
    if (!r) return s.profile.DipPattern;
    s.controls.cbProtect_enabled = true;
    // Both address lists the box chooses between hold the same values: it is
    // shown checked and changes nothing.
    s.profile.SequMode = true;
    s.controls.cb5555_visible = true;
    s.controls.cb5555_caption = "( AAAA,5555,AAAA.. )";
    return r->chip.dipPattern;
  });
}

void MBM29LV160Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const JedecChip* r = WordFlashPresets(s, item);
    if (!r) return s.profile.DipPattern;
    s.controls.edOffset_enabled = false;
    s.controls.cbProtect_enabled = false;  // control bit 0 is the adapter's latch here
    // The group p29CxxxSetting is not shown for these parts; captioning it
    // " 29LVx00 / 39VFx00 " here would only leave that caption on the
    // AT28C/AT29C selections that show the group and never set it.
    // DeviceSize counts bytes, the chip is addressed in words: one address
    // line fewer (the frame derives AddressTopBit from it).
    UpdateAddressBits(s);
    s.hw.AddressBits -= 1;
    s.hw.AddressBitsFixed = true;
    return r->chip.dipPattern;
  });
}

// ---------------------------------------------------------------------------
// DeviceType 15: byte mode

void ByteModeProgram(Session& s) {
  if (JedecChipOf(s).StatusRegisterProgram) {
    ByteModeStatusProgram(s);
  } else if (s.profile.FujitsuFastMode) {
    ByteModeBypassProgram(s);
  } else {
    ByteModePlainProgram(s);
  }
}

void ByteModePlainProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenProgramBoard(s);
  const bool oneBit = s.profile.FastProgram;
  const RunEnd end = ProgramLoop(s, {10, 0, 20, 100}, [&s, oneBit](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    if (oneBit) {
      OneBitPrefix(s, kByteProgram, kByteSteps);
    } else {
      SendCycles(s, CycleForm::B, kByteProgram, 3, 0);
    }
    hw::ShiftAddress(s.hw, a);
    return DataCycleAndReadBack(s, d, p, w, 2);
  });
  // A mismatch has already powered the board down.
  if (end != RunEnd::Mismatch) {
    ResetLine(s, false);
    Wait(s, 500);
  }
  FinishProgram(s, end, saved);
}

namespace {

// The status-register polls one byte may take: each lasts some 30 us, so the
// bound is far beyond the sheet's page-program time.
constexpr int kStatusPolls = 2000;

// SR7 polled after a status-register program, with the window's messages
// pumped so that Cancel acts. Done, or the run is over: Mismatch with the
// board already off (SR4 set, or SR7 never rose), Cancelled.
RunEnd StatusPoll(Session& s) {
  int shown = 0;
  for (int n = 0; n < kStatusPolls; ++n) {
    SerialMode(s);
    Wait(s, 1);
    const uint8_t sr = hw::ReadDataByte(s.hw);
    BusMode(s);
    Wait(s, 1);
    shown += 100;
    s.ui.SetPeakText(Peak::Loop, Format(T(" %d uS"), shown));
    if (sr & 0x80) {
      if (!(sr & 0x10)) return RunEnd::Done;
      s.OperationFailed = 1;
      AbortWithMessage(s, T("Błąd programu (SR4 = 1)"));
      return RunEnd::Mismatch;
    }
    if (Pump(s)) {
      Message(s, T(kCancelled), kError);
      s.OperationFailed = 1;
      return RunEnd::Cancelled;
    }
  }
  s.OperationFailed = 1;
  AbortWithMessage(s, T("Układ nie gotowy (SR7 = 0)"));
  return RunEnd::Mismatch;
}

}  // namespace

void ByteModeStatusProgram(Session& s) {
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenProgramBoard(s);
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  RunEnd end = RunEnd::Done;
  for (uint32_t i = 0; i < count && end == RunEnd::Done; ++i) {
    const uint8_t d = b[i];
    if (!(d == 0xFF && s.profile.Skip0xFF)) {
      OneBitPrefix(s, kByteProgram, kByteSteps);
      hw::ShiftAddress(s.hw, b.BufferOffset + i);
      BusMode(s);
      PutData(s, d);
      Wait(s, 1);
      Strobe(s, true);
      Wait(s, s.profile.ProgramPulseTicks);
      Strobe(s, false);
      Wait(s, 120);
      PutData(s, 0);
      end = StatusPoll(s);
      if (end != RunEnd::Done) break;
    }
    s.ui.SetPeakText(Peak::Twc, Format(" 0x%X ", i));
    if (CancelledAt(s, i)) end = RunEnd::Cancelled;
  }
  if (end != RunEnd::Mismatch) {
    ResetLine(s, false);
    Wait(s, 500);
  }
  FinishProgram(s, end, saved);
}

void ByteModeBypassProgram(Session& s) { UnlockBypassRun(s, kByteBypassEntry, kByteBypassReset, 500); }

void ByteModeChipErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie (40 sek), sprawdź DQ6, DQ7"), 50000, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  ResetLine(s, ResetAt12V(s));
  Wait(s, s.profile.At49F00xMode ? 1000 : 500);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  for (const Cycle& c : kByteErase) {
    hw::ShiftAddress(s.hw, c.address);
    BusMode(s);
    PutData(s, c.data);
    Wait(s, 10);
    Strobe(s, true);
    Wait(s, 3);
    Strobe(s, false);
    Wait(s, 10);
  }
  Wait(s, 150);
  SerialMode(s);
  ErasePoll(s, 50000, [&s] {
    Wait(s, 10000);
    const uint8_t b = StatusByte(s);
    Wait(s, 2);
    return b;
  });
}

void ByteModeId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  for (const Cycle& c : kByteAutoselect) {
    hw::ShiftAddress(s.hw, c.address);
    Wait(s, 4);
    hw::WriteDataByte(s.hw, c.data, 4);
    Wait(s, 4);
    hw::StrobePulse(s.hw, 5);
    Wait(s, 20);
  }
  Wait(s, 10);
  // Maker at byte 0, device at byte 2: the autoselect table counts words.
  hw::ShiftOut(s.hw, 0, 0);
  const uint8_t m = hw::ReadDataByte(s.hw);
  BusMode(s);
  Wait(s, 10);
  hw::ShiftOut(s.hw, 2, 0);
  const uint8_t d = hw::ReadDataByte(s.hw);
  BusMode(s);
  ResetCycle(s);
  CfiQuery(s, kByteA);
  CaptureCfi(s, 0x20, 2);
  Wait(s, 4000);
  hw::PowerDown(s.hw);
  ShowChipId8(s, m, d);
}

// ---------------------------------------------------------------------------
// DeviceType 45: word mode

namespace {

// Words 0 .. of the loaded bytes (byte index 2w, 2w + 1) at chip word
// BufferOffset + w; both bytes 0xFF skipped with Skip0xFF. attempt(address,
// word, tWP, w) programs once and returns the word read back; the third
// difference is reported and ends the run.
template <class Attempt>
RunEnd WordLoop(Session& s, Attempt attempt) {
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  for (uint32_t i = 0; i < count; i += 2) {
    const uint32_t address = i / 2 + b.BufferOffset;
    const uint16_t want = BufferWord(b, i / 2);
    if (!(want == 0xFFFF && s.profile.Skip0xFF)) {
      int32_t w = s.profile.WriteCycleTicks;
      for (int n = 1;; ++n) {
        const uint16_t got = attempt(address, want, s.profile.ProgramPulseTicks, w);
        if (got == want) break;
        if (n == 3) {
          s.OperationFailed = 1;
          ReportMismatchWord(s, address, got, want);
          return RunEnd::Mismatch;
        }
        w = std::min(w + 20, 100);
      }
    }
    if (CancelledAt(s, i)) return RunEnd::Cancelled;
  }
  return RunEnd::Done;
}

// The data strobe of a word program, the recovery wait ("wait w + 2": w the
// recovery, grown on each retry) and the outputs on.
void WordDataStrobe(Session& s, int32_t pulse, int32_t recovery, int32_t settle) {
  Wait(s, 1);
  Strobe(s, true);
  Wait(s, pulse);
  Strobe(s, false);
  Wait(s, recovery + 2);
  PutData(s, 0);
  SerialMode(s);
  Wait(s, settle);
}

}  // namespace

void WordProgram(Session& s) {
  const bool bypass = s.profile.FujitsuFastMode;
  uint32_t saved = 0;
  if (!OpenProgramRun(s, saved)) return;
  OpenProgramBoard(s);
  WordReset(s);
  if (bypass) WordCycles(s, kWordBypassEntry, 3, 100, {3, 10, 50});
  const RunEnd end = WordLoop(s, [&s, bypass](uint32_t a, uint16_t word, int32_t p, int32_t w) -> uint16_t {
    const auto high = static_cast<uint8_t>(word >> 8);
    const auto low = static_cast<uint8_t>(word);
    if (bypass) {
      hw::ShiftAddress(s.hw, a);
      hw::PutDataWord(s.hw, 0, 0xA0, 10);
      Wait(s, 1);
      Strobe(s, true);
      Wait(s, 3);
      Strobe(s, false);
      Wait(s, 8);
      hw::PutDataWord(s.hw, high, low, 10);
      WordDataStrobe(s, p, w, 2);
      return ReadWordHere(s, 50, 2, 50);
    }
    // The high-byte latch cleared: command words carry 0 there.
    BusMode(s);
    PutData(s, 0);
    Ctl(s, kC0, false);
    Wait(s, 30);
    Ctl(s, kC0, true);
    Wait(s, 60);
    OneBitPrefix(s, kWordProgram, kWordSteps);
    hw::ShiftAddress(s.hw, a);
    hw::PutDataWord(s.hw, high, low, 8);
    WordDataStrobe(s, p, w, 3);
    return ReadWordHere(s, 50);
  });
  // A mismatch has already powered the board down.
  if (end != RunEnd::Mismatch) {
    ResetLine(s, false);
    Wait(s, 500);
    WordCycles(s, kWordBypassReset, 2, 100, {5, 10, 4});
  }
  if (end == RunEnd::Done) {
    s.VerifyAfterProgram = true;
    WordVerify(s);
  }
  s.buf.DataLength = saved;
  hw::PowerDown(s.hw);
  if (end == RunEnd::Done && !s.OperationFailed) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

void WordChipErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie (50 sek), sprawdź DQ6, DQ7"), 4000, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  WordReset(s);
  WordCycles(s, kWordErase, 6, 100, {3, 5, 5});
  Wait(s, 150);
  SerialMode(s);
  ErasePoll(s, 4000, [&s] {
    Wait(s, 10000);
    BusMode(s);
    Wait(s, 10);
    SerialMode(s);
    Wait(s, 5);
    const uint8_t b = hw::ReadDataByte(s.hw);
    BusMode(s);
    return b;
  });
}

namespace {

// One word of the autoselect or CFI table: a bus-mode blip, the outputs on,
// the low lane, the high lane after `settle`.
uint16_t TableWord(Session& s, uint32_t address, int32_t settle) { return ReadTableWord(s, address, 20, 2, settle); }

}  // namespace

void WordId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  hw::PutDataWord(s.hw, 0, 0xFF, 50);
  hw::StrobePulse(s.hw, 10);
  Wait(s, 200);
  WordCycles(s, kWordAutoselect, 3, 50, {0, 10, 50});
  Wait(s, 10);
  const uint16_t m = TableWord(s, 0, 50);
  Wait(s, 300);
  const uint16_t d = TableWord(s, 1, 80);
  Wait(s, 300);
  BusMode(s);
  Wait(s, 200);
  hw::PutDataWord(s.hw, 0, 0xF0, 50);
  hw::StrobePulse(s.hw, 2);
  Wait(s, 200);
  hw::ShiftAddress(s.hw, 0x55);
  hw::PutDataWord(s.hw, 0, 0x98, 50);
  hw::StrobePulse(s.hw, 3);
  Wait(s, 200);
  for (uint32_t e = 0x10; e <= 0x7F; ++e) {
    // The CFI answer sits in the low byte of each word.
    CfiOf(s).CfiData[e] = static_cast<uint8_t>(TableWord(s, e, 80));
    Wait(s, 200);
    BusMode(s);
    Wait(s, 100);
  }
  CfiOf(s).CfiValid = CfiOf(s).CfiData[0x10] == 'Q' && CfiOf(s).CfiData[0x11] == 'R' && CfiOf(s).CfiData[0x12] == 'Y';
  Wait(s, 100);
  hw::PowerDown(s.hw);
  ShowChipId16(s, m, d);
}

}  // namespace tilvar
