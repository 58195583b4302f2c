#include "chips/common/word_bus.h"

#include "chips/common/parallel_common.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

uint16_t ReadWordHere(Session& s, int32_t settle, int32_t gap, int32_t after) {
  const uint8_t low = hw::ReadDataByte(s.hw);
  if (gap != 0) Wait(s, gap);
  Ctl(s, kC0, false);
  Wait(s, settle);
  const uint8_t high = hw::ReadDataByte(s.hw);
  Ctl(s, kC0, true);
  Wait(s, after);
  return static_cast<uint16_t>(low | high << 8);
}

uint16_t ReadTableWord(Session& s, uint32_t address, int32_t busWait, int32_t outWait, int32_t settle) {
  hw::ShiftAddress(s.hw, address);
  BusMode(s);
  Wait(s, busWait);
  SerialMode(s);
  Wait(s, outWait);
  return ReadWordHere(s, settle);
}

void WordReset(Session& s) {
  hw::PutDataWord(s.hw, 0, 0xFF, 50);
  Ctl(s, kC3, true);
  Wait(s, 10);
  Ctl(s, kC3, false);
  Wait(s, 200);
}

namespace {

// The opening every word run shares: supply on, the strobe as the part wants
// it idle, the address register cleared and the chip in read-array mode.
void OpenWordRun(Session& s) {
  hw::PowerUp(s.hw);
  Ctl(s, kC3, !s.profile.Epr64Mode);
}

void ClearToReadArray(Session& s) {
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  WordReset(s);
}

}  // namespace

void WordRead(Session& s) {
  ChipBuffer& b = s.buf;
  ClearBuf(s, 1);
  const uint32_t words = b.DeviceSize / 2;
  SetProcessGauge(s, T("Odczyt...   "), static_cast<int>(b.DeviceSize), GaugeColour::Black);
  OpenWordRun(s);
  ClearToReadArray(s);
  bool cancelled = false;
  for (uint32_t e = 0; e < words; ++e) {
    Ctl(s, kC1, true);
    Wait(s, 1);
    hw::ShiftAddress(s.hw, e);
    const uint16_t w = ReadWordHere(s, 30);
    b.Set(uint64_t{e} * 2, static_cast<uint8_t>(w));
    b.Set(uint64_t{e} * 2 + 1, static_cast<uint8_t>(w >> 8));
    SetGauge(s, static_cast<int>(e * 2));
    if (Pump(s)) {
      cancelled = true;
      break;
    }
  }
  hw::PowerDown(s.hw);
  b.DeviceSize = b.FullDeviceSize;
  if (cancelled) {
    Message(s, T("Anulowano odczyt!"), kError);
    return;
  }
  Message(s, T("Odczytano OK"), kPlain);
  ShowReadTitle(s);
  b.DataLength = b.FullDeviceSize;
}

void WordVerify(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  OpenWordRun(s);
  Wait(s, 500);
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Weyfikacja... "), static_cast<int>(count) - 1, GaugeColour::Green);
  s.OperationFailed = 0;
  ClearToReadArray(s);
  // Words at byte indexes 0, 2, 4 ... below the count: a word is written
  // whole, so an odd last byte brings its pair with it.
  for (uint32_t i = 0; i < count && !s.OperationFailed; i += 2) {
    const uint32_t word = i / 2;
    const uint16_t want = BufferWord(b, word);
    const uint32_t address = AdapterAddress(s, word + b.BufferOffset);
    for (int n = 1;; ++n) {
      Ctl(s, kC1, true);
      Wait(s, 1);
      hw::ShiftAddress(s.hw, address);
      const uint16_t got = ReadWordHere(s, 50);
      if (got == want) break;
      if (n == 12) {
        ReportMismatchWord(s, word + b.BufferOffset, got, want);
        s.OperationFailed = 1;
        break;
      }
    }
    if (s.OperationFailed) break;
    SetGauge(s, static_cast<int>(i));
    if (Pump(s)) {
      Message(s, T("Anulowano wykonanie "), kError);
      s.OperationFailed = 1;
    }
  }
  const bool say = !s.OperationFailed && !s.VerifyAfterProgram;
  s.VerifyAfterProgram = true;
  hw::PowerDown(s.hw);
  if (say) Message(s, T("Weryfikacja OK  "), kSuccess);
}

void WordBlankCheck(Session& s) {
  ChipBuffer& b = s.buf;
  SetProcessGauge(s, T("Układ nie zapisany      "), static_cast<int>(b.DeviceSize), GaugeColour::White);
  OpenWordRun(s);
  ClearToReadArray(s);
  bool blank = true;
  for (uint32_t d = 0; uint64_t{d} * 2 < b.DeviceSize; ++d) {
    hw::ShiftAddress(s.hw, d);
    Ctl(s, kC1, true);
    Wait(s, 2);
    Ctl(s, kC1, false);
    Wait(s, 2);
    if (ReadWordHere(s, 40) != 0xFFFF) {
      hw::PowerDown(s.hw);
      Message(s, Format(T("Układ zapisany ($%4.6x)     "), d), kError);
      return;
    }
    SetGauge(s, static_cast<int>(d * 2));
    if (Pump(s)) {
      blank = false;
      break;
    }
  }
  hw::PowerDown(s.hw);
  // A blank chip is reported as blank (the word-wide check used to say
  // " zapisany " - written - for it).
  if (blank) {
    Message(s, T("układ pusty    "), kSuccess);
  } else {
    Message(s, T("Anulowano wykonanie       "), kError);
  }
}

}  // namespace tilvar
