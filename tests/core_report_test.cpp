// Messages, the progress panel, peak read-outs and the first-difference reports.
#include <gtest/gtest.h>

#include "core/report.h"
#include "hw/bus.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

using test::BoardFixture;

TEST(ReportMismatch, ShowsAddressChipAndBufferByteThenPowersDown) {
  struct Case {
    uint32_t index, offset;
    uint8_t chip;
    const char* text;
  };
  // Buffer byte i holds i & 0xFF (0xFF past the end).
  const Case cases[] = {
      {0x1234, 0, 0x5A, " Błąd w 0x001234  układ = 0x5A  bufor = 0x34  "},
      {0x10, 0x100, 0x00, " Błąd w 0x000110  układ = 0x00  bufor = 0x10  "},    // buffer at the index
      {0x3FFFFF, 0xFFFFFFFF, 0x01, " Błąd w 0x1003FFFFE  układ = 0x01  bufor = 0xFF  "},  // no wrap
      {0x400000, 0, 0x01, " Błąd w 0x400000  układ = 0x01  bufor = 0xFF  "},    // past the buffer
  };
  for (const Case& c : cases) {
    BoardFixture f;
    for (uint32_t i = 0; i < ChipBuffer::kSize; ++i) f.s.buf.data()[i] = static_cast<uint8_t>(i);
    hw::PowerUp(f.s.hw);
    ReportMismatch(f.s, c.index, c.offset, c.chip);
    EXPECT_EQ(f.ui.Last().text, c.text);
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_TRUE(f.board->PoweredDown());
  }
}

TEST(ReportMismatch, WordFormShowsTheWordsAsTheChipHoldsThem) {
  BoardFixture f;
  // Word 0x20 of the buffer: low byte at 0x40, high byte at 0x41.
  f.s.buf.Set(0x40, 0xCD);
  f.s.buf.Set(0x41, 0xAB);
  EXPECT_EQ(BufferWord(f.s.buf, 0x20), 0xABCD);
  hw::PowerUp(f.s.hw);
  ReportMismatchWord(f.s, 0x1020, 0x1234, BufferWord(f.s.buf, 0x20));
  EXPECT_EQ(f.ui.Last().text, " Błąd w 0x001020  układ = 0x1234  bufor = 0xABCD  ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_TRUE(f.board->PoweredDown());

  EXPECT_EQ(BufferWord(f.s.buf, ChipBuffer::kSize / 2), 0xFFFF) << "past the buffer reads as blank";
}

TEST(Progress, GaugeOpensClearsCancelAndPeaksRestartPerOperation) {
  BoardFixture f;
  f.s.CancelRequested = 1;  // pressed between operations: discarded
  f.s.idPanel.visible = true;
  SetProcessGauge(f.s, "Programowanie...", 500, GaugeColour::Red);
  EXPECT_EQ(f.s.CancelRequested, 0);
  EXPECT_FALSE(f.s.idPanel.visible);
  EXPECT_TRUE(f.ui.processVisible);
  EXPECT_EQ(f.ui.gaugeMax, 500);
  EXPECT_EQ(f.ui.gauge, 0);
  EXPECT_EQ(f.ui.pumps, 1);
  EXPECT_EQ(f.ui.Last().text, "Programowanie...");
  EXPECT_EQ(f.ui.Last().kind, kPlain);

  for (int v : {3, 2, 3, 5}) NotePeak(f.s, Peak::Loop, v);
  EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Loop)], "5");
  EXPECT_EQ(f.ui.peakWrites, 2) << "written on a new maximum only";
  SetProcessGauge(f.s, "Weryfikacja...", 10, GaugeColour::Green);
  NotePeak(f.s, Peak::Loop, 2);
  EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Loop)], "2") << "a new operation starts at 0";
}

TEST(Progress, CancelAtTheNthPumpAndUnknownKindsShowPlain) {
  BoardFixture f;
  f.ui.cancelAtPump = 3;
  SetProcessGauge(f.s, "Odczyt...   ", 10, GaugeColour::Black);  // pump 1
  EXPECT_FALSE(Pump(f.s));
  EXPECT_TRUE(Pump(f.s));
  Message(f.s, "x", 7);
  EXPECT_EQ(f.ui.Last().kind, kPlain);
}

}  // namespace
}  // namespace tilvar
