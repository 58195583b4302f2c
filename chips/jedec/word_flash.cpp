#include "chips/jedec/word_flash.h"
#include "chips/jedec/jedec_chips.h"
#include "chips/jedec/jedec_state.h"
#include "chips/common/cfi_state.h"

#include <algorithm>

#include "chips/common/show_id.h"
#include "chips/jedec/jedec.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/wire.h"
#include "chips/jedec/jedec_timing.h"
#include "chips/common/word_bus.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using namespace parallel;
using namespace jedec_timing;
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

// The program prefix with the one-bit address step: the first address is
// shifted once, each later one is one clock of the address register away
// (the chip decodes only its low command lines).
void OneBitPrefix(Session& s, const Cycle (&cycles)[3], const bool (&steps)[3]) {
  hw::ShiftAddress(s.hw, cycles[0].address);
  for (int k = 0; k < 3; ++k) {
    BusMode(s);
    PutData(s, cycles[k].data);
    Strobe(s, true);
    Wait(s, tStepWP);
    Strobe(s, false);
    Wait(s, tStepWPH);
    PutData(s, 0);
    SerialMode(s);
    hw::SetData(s.hw, kD1, steps[k]);
    hw::SetData(s.hw, kD0, true);
    hw::SetData(s.hw, kD0, false);
  }
}

// Command words behind the 16-bit adapter (high byte 0), each at its own
// shifted address.
void WordCycles(Session& s, const Cycle* c, int count, const WordCycleTimes& w) {
  for (int k = 0; k < count; ++k) {
    hw::ShiftAddress(s.hw, c[k].address);
    hw::PutDataWord(s.hw, 0, c[k].data, w.settle.count);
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
  Wait(s, tVIDRbypass);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  s.OperationFailed = 0;
}

// RESET back to 5 V at the end of a run that did not fail.
void CloseResetLine(Session& s) {
  ResetLine(s, false);
  Wait(s, tRHbyte);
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
  const Retry retry{kByteAttempts, 0, tByteRetryStep.count, tByteRecoveryMax.count};
  const RunEnd end = ProgramLoop(s, retry, [&s, oneBit](uint32_t a, uint8_t d, int32_t p, int32_t w) {
    if (oneBit) {
      OneBitPrefix(s, kByteProgram, kByteSteps);
    } else {
      SendCycles(s, CycleForm::B, kByteProgram, 3, 0);
    }
    hw::ShiftAddress(s.hw, a);
    return DataCycleAndReadBack(s, d, Ticks{p}, Ticks{w}, tReadBack);
  });
  // A mismatch has already powered the board down.
  if (end != RunEnd::Mismatch) CloseResetLine(s);
  FinishProgram(s, end, saved);
}

namespace {

// SR7 polled after a status-register program, with the window's messages
// pumped so that Cancel acts (the gauge at position). Done, or the run is
// over: Mismatch with the board already off (SR4 set, or SR7 never rose),
// Cancelled.
RunEnd StatusPoll(Session& s, uint32_t position) {
  int shown = 0;
  for (int n = 0; n < kStatusPolls; ++n) {
    SerialMode(s);
    Wait(s, tSrOE);
    const uint8_t sr = hw::ReadDataByte(s.hw);
    BusMode(s);
    Wait(s, tSrOE);
    shown += kStatusPollMicros;
    s.ui.SetPeakText(Peak::Loop, Format(T(" %d uS"), shown));
    if (sr & 0x80) {
      if (!(sr & 0x10)) return RunEnd::Done;
      s.OperationFailed = 1;
      AbortWithMessage(s, T("Błąd programu (SR4 = 1)"));
      return RunEnd::Mismatch;
    }
    if (frame::Cancelled(s, position, T(kCancelled))) return RunEnd::Cancelled;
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
      Wait(s, tSrDS);
      Strobe(s, true);
      Wait(s, Ticks{s.profile.ProgramPulseTicks});
      Strobe(s, false);
      Wait(s, tSrWPH);
      PutData(s, 0);
      end = StatusPoll(s, i);
      if (end != RunEnd::Done) break;
    }
    s.ui.SetPeakText(Peak::Twc, Format(" 0x%X ", i));
    if (CancelledAt(s, i)) end = RunEnd::Cancelled;
  }
  if (end != RunEnd::Mismatch) CloseResetLine(s);
  FinishProgram(s, end, saved);
}

void ByteModeBypassProgram(Session& s) { UnlockBypassRun(s, kByteBypassEntry, kByteBypassReset, tRHbyte); }

void ByteModeChipErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie (40 sek), sprawdź DQ6, DQ7"), kByteErasePolls, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  ResetLine(s, ResetAt12V(s));
  Wait(s, s.profile.At49F00xMode ? tVIDR : tVIDRbypass);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  for (const Cycle& c : kByteErase) {
    hw::ShiftAddress(s.hw, c.address);
    BusMode(s);
    PutData(s, c.data);
    Wait(s, tByteEraseDS);
    Strobe(s, true);
    Wait(s, tByteEraseWP);
    Strobe(s, false);
    Wait(s, tByteEraseWPH);
  }
  Wait(s, tEraseStart);
  SerialMode(s);
  ErasePoll(s, kByteErasePolls, [&s] {
    Wait(s, tPoll);
    const uint8_t b = StatusByte(s);
    Wait(s, tPollHold);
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
    Wait(s, tByteIdAS);
    hw::WriteDataByte(s.hw, c.data, tByteIdAS.count);
    Wait(s, tByteIdAS);
    hw::StrobePulse(s.hw, tByteIdWP.count);
    Wait(s, tByteIdWPH);
  }
  Wait(s, tByteIdRead);
  // Maker at byte 0, device at byte 2: the autoselect table counts words.
  hw::ShiftOut(s.hw, 0, kNoWait.count);
  const uint8_t m = hw::ReadDataByte(s.hw);
  BusMode(s);
  Wait(s, tByteIdRead);
  hw::ShiftOut(s.hw, 2, kNoWait.count);
  const uint8_t d = hw::ReadDataByte(s.hw);
  BusMode(s);
  ResetCycle(s);
  CfiQuery(s, kByteA);
  CaptureCfi(s, 0x20, 2);
  Wait(s, tByteIdEnd);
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
      Ticks w{s.profile.WriteCycleTicks};
      for (int n = 1;; ++n) {
        const uint16_t got = attempt(address, want, Ticks{s.profile.ProgramPulseTicks}, w);
        if (got == want) break;
        if (n == kWordAttempts) {
          s.OperationFailed = 1;
          ReportMismatchWord(s, address, got, want);
          return RunEnd::Mismatch;
        }
        w.count = std::min(w.count + tWordRetryStep.count, tWordRecoveryMax.count);
      }
    }
    if (CancelledAt(s, i)) return RunEnd::Cancelled;
  }
  return RunEnd::Done;
}

// The data strobe of a word program, the recovery wait ("wait w + 2": w the
// recovery, grown on each retry) and the outputs on.
void WordDataStrobe(Session& s, Ticks pulse, Ticks recovery, Ticks settle) {
  Wait(s, tWordDS);
  Strobe(s, true);
  Wait(s, pulse);
  Strobe(s, false);
  Wait(s, Ticks{recovery.count + tWordRecoveryExtra.count});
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
  if (bypass) WordCycles(s, kWordBypassEntry, 3, tBypassEntryCycles);
  const RunEnd end = WordLoop(s, [&s, bypass](uint32_t a, uint16_t word, Ticks p, Ticks w) -> uint16_t {
    const auto high = static_cast<uint8_t>(word >> 8);
    const auto low = static_cast<uint8_t>(word);
    if (bypass) {
      hw::ShiftAddress(s.hw, a);
      hw::PutDataWord(s.hw, 0, 0xA0, tWordLatch.count);
      Wait(s, tWordDS);
      Strobe(s, true);
      Wait(s, tBypassCmdWP);
      Strobe(s, false);
      Wait(s, tBypassCmdWPH);
      hw::PutDataWord(s.hw, high, low, tWordLatch.count);
      WordDataStrobe(s, p, w, tWordOEbypass);
      return ReadWordHere(s, tWordLane.count, tWordLaneGap.count, tWordLaneAfter.count);
    }
    // The high-byte latch cleared: command words carry 0 there.
    BusMode(s);
    PutData(s, 0);
    Ctl(s, kC0, false);
    Wait(s, tLatchClear);
    Ctl(s, kC0, true);
    Wait(s, tLatchSettle);
    OneBitPrefix(s, kWordProgram, kWordSteps);
    hw::ShiftAddress(s.hw, a);
    hw::PutDataWord(s.hw, high, low, tWordLatchPlain.count);
    WordDataStrobe(s, p, w, tWordOE);
    return ReadWordHere(s, tWordLane.count);
  });
  // A mismatch has already powered the board down.
  if (end != RunEnd::Mismatch) {
    CloseResetLine(s);
    WordCycles(s, kWordBypassReset, 2, tBypassResetCycles);
  }
  FinishProgram(s, end, saved, WordVerify);
}

void WordChipErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie (50 sek), sprawdź DQ6, DQ7"), kErasePolls, GaugeColour::Red);
  s.controls.lbLoopPeak = T("   Czas ");
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  WordReset(s);
  WordCycles(s, kWordErase, 6, tEraseCycles);
  Wait(s, tEraseStart);
  SerialMode(s);
  ErasePoll(s, kErasePolls, [&s] {
    Wait(s, tPoll);
    BusMode(s);
    Wait(s, tPollBus);
    SerialMode(s);
    Wait(s, tPollOE);
    const uint8_t b = hw::ReadDataByte(s.hw);
    BusMode(s);
    return b;
  });
}

namespace {

// One word of the autoselect or CFI table: a bus-mode blip, the outputs on,
// the low lane, the high lane after `settle`.
uint16_t TableWord(Session& s, uint32_t address, Ticks settle) {
  return ReadTableWord(s, address, tTableBus.count, tTableOE.count, settle.count);
}

// A one-word command (high byte 0) at the address shifted last, its /WE,
// the recovery.
void WordIdCommand(Session& s, uint8_t command, Ticks width) {
  hw::PutDataWord(s.hw, 0, command, tWordIdData.count);
  hw::StrobePulse(s.hw, width.count);
  Wait(s, tWordIdRec);
}

}  // namespace

void WordId(Session& s) {
  BeginIdRun(s);
  hw::PowerUp(s.hw);
  Strobe(s, false);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  WordIdCommand(s, 0xFF, tWordIdReadArrayWP);
  WordCycles(s, kWordAutoselect, 3, tIdEntryCycles);
  Wait(s, tWordIdRead);
  const uint16_t m = TableWord(s, 0, tTableLane);
  Wait(s, tWordIdCode);
  const uint16_t d = TableWord(s, 1, tTableLaneSlow);
  Wait(s, tWordIdCode);
  BusMode(s);
  Wait(s, tWordIdRec);
  WordIdCommand(s, 0xF0, tWordIdResetWP);
  hw::ShiftAddress(s.hw, 0x55);
  WordIdCommand(s, 0x98, tWordCfiWP);
  for (uint32_t e = 0x10; e <= 0x7F; ++e) {
    // The CFI answer sits in the low byte of each word.
    CfiOf(s).CfiData[e] = static_cast<uint8_t>(TableWord(s, e, tTableLaneSlow));
    Wait(s, tWordCfiRead);
    BusMode(s);
    Wait(s, tWordCfiBus);
  }
  CfiOf(s).CfiValid = CfiOf(s).CfiData[0x10] == 'Q' && CfiOf(s).CfiData[0x11] == 'R' && CfiOf(s).CfiData[0x12] == 'Y';
  Wait(s, tWordCfiBus);
  hw::PowerDown(s.hw);
  ShowChipId16(s, m, d);
}

}  // namespace tilvar
