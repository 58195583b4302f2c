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
  hw::PutDataWord(s.hw, 0, 0xFF, tResetData.count);
  Ctl(s, kC3, true);
  Wait(s, tWPreset);
  Ctl(s, kC3, false);
  Wait(s, tResetRecover);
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
  frame::Read(
      s, {.caption = T("Odczyt...   "), .done = T("Odczytano OK"), .cancelled = T("Anulowano odczyt!"), .unit = frame::Unit::WordLowFirst},
      [&s] {
        OpenWordRun(s);
        ClearToReadArray(s);
      },
      [&s](uint32_t word) {
        Ctl(s, kC1, true);
        Wait(s, tWordBlip);
        hw::ShiftAddress(s.hw, word);
        return ReadWordHere(s, tOEword.count);
      },
      [] {});
}

void WordVerify(Session& s) {
  ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return;
  // Words at byte indexes 0, 2, 4 ... below the count: a word is written
  // whole, so an odd last byte brings its pair with it.
  const uint32_t offset = b.BufferOffset;
  frame::Verify(
      s, {.caption = T("Weyfikacja... "), .tries = kWordVerifyReads, .unit = frame::Unit::WordLowFirst},
      [&s] {
        OpenWordRun(s);
        Wait(s, tPowerUpVerify);
        ClearToReadArray(s);
      },
      [&s, offset](uint32_t word) {
        Ctl(s, kC1, true);
        Wait(s, tWordBlip);
        hw::ShiftAddress(s.hw, AdapterAddress(s, word + offset));
        return ReadWordHere(s, tOEwordVerify.count);
      },
      [] {});
}

void WordBlankCheck(Session& s) {
  frame::BlankCheck(
      s,
      {.caption = T("Układ nie zapisany      "),
       .blank = T("układ pusty    "),
       .unit = frame::Unit::WordLowFirst,
       .cancelled = T("Anulowano wykonanie       "),
       .gaugeMax = static_cast<int>(s.buf.DeviceSize)},
      [&s] {
        OpenWordRun(s);
        ClearToReadArray(s);
      },
      [&s](uint32_t word) {
        hw::ShiftAddress(s.hw, word);
        Ctl(s, kC1, true);
        Wait(s, tBlankBlip);
        Ctl(s, kC1, false);
        Wait(s, tOEblank);
        return ReadWordHere(s, tOEwordBlank.count);
      },
      [&s](uint32_t word, uint32_t) { Message(s, Format(T("Układ zapisany ($%4.6x)     "), word), kError); }, [] {});
}

}  // namespace tilvar
