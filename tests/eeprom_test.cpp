// Electrically erasable EPROMs, parallel EEPROMs and RAM on the virtual
// board: selection, program/read round trips, the erases, page writes,
// the SRAM test, faults, offsets and Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chips/eeprom/eeprom.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/dispatch.h"
#include "core/family.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/ee_eprom.h"
#include "sim/models/eeprom28.h"
#include "sim/models/sram.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

struct EeFixture : test::BoardFixture {
  sim::ChipModel* chip = nullptr;

  EeFixture() { hw::PowerDown(s.hw); }

  // A click on the menu leaf with that caption, its virtual chip fitted.
  void Choose(const std::string& caption, bool fit = true) {
    const int index = Catalogue::Get().Find(caption).index;
    ASSERT_GE(index, 0) << caption;
    ASSERT_TRUE(ChooseLeaf(s, index)) << caption;
    if (!fit) return;
    auto m = test::SelectedVirtualChip(s);
    ASSERT_TRUE(m) << caption;
    chip = m.get();
    Fit(std::move(m));
    board->ClearLogs();
    ui.messages.clear();
    ui.boxes.clear();
  }
  template <class T>
  T* As() const { return dynamic_cast<T*>(chip); }
  void Run(Command c) {
    const Entry e = DispatchEntry(s.profile.DeviceType, c);
    ASSERT_EQ(e.kind, Entry::Routine);
    e.fn(s);
  }
  static uint8_t Pattern(uint32_t i) { return static_cast<uint8_t>(i * 37 + (i >> 8) + 5); }
  void Load(uint32_t length, uint32_t first = 0) {
    for (uint32_t i = 0; i < length; ++i) s.buf.Set(i, Pattern(i + first));
    s.buf.DataLength = length;
  }
  void ExpectClean() const {
    EXPECT_TRUE(board->PoweredDown());
    EXPECT_TRUE(board->Violations().empty()) << board->Violations().front();
  }
};

// ------------------------------------------------------------- selection

TEST(EepromSelection, ItemsSetTheirProfiles) {
  struct Case {
    const char* caption;
    int32_t type;
    uint32_t size;
    int32_t twp, twc;
    int32_t sector;   // 0: not checked
    bool swap;
    bool offsetEnabled;
  };
  const Case cases[] = {
      {"W27x512  (Vpe 14V)", 24, 0x10000, 119, 15, 0, false, true},
      {"MX26C4000 (Vep 12.5V)", 24, 0x80000, 119, 15, 0, false, true},
      {"MX26C2000", 30, 0x40000, 5, 25, 0, false, true},
      {"SST37VF040  (Vpe 12V)", 37, 0x80000, 30, 20, 0, false, true},
      {"28C256", 5, 0x8000, 120, 1000, 0, true, true},
      {"X2804", 5, 0x200, 500, 10000, 0, false, true},
      {"AT28C16", 5, 0x800, 120, 1000, 0, false, true},
      {"AT28C256  (64)", 7, 0x8000, 2, 10000, 64, true, false},
      {"AT28C040  (256)", 7, 0x80000, 2, 10000, 256, false, false},
      {"CAT28C512/513", 7, 0x10000, 2, 10000, 128, false, false},
      {"628128  128KB", 21, 0x20000, 3, 5, 0, true, false},
      {"DS1230  32KB", 20, 0x8000, 3, 5, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EeFixture f;
    f.s.buf.BufferOffset = 0x10;
    f.Choose(c.caption, false);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    EXPECT_EQ(f.s.profile.ProgramPulseTicks, c.twp);
    EXPECT_EQ(f.s.profile.WriteCycleTicks, c.twc);
    if (c.sector) {
      EXPECT_EQ(f.s.profile.SectorSize, c.sector);
    }
    EXPECT_EQ(f.s.hw.AddressSwap, c.swap);
    EXPECT_EQ(f.s.controls.edOffset_enabled, c.offsetEnabled);
    EXPECT_EQ(f.s.buf.BufferOffset, 0u);
  }
  EeFixture f;
  f.Choose("628128  128KB", false);
  EXPECT_EQ(f.s.buf.DataLength, 0x20000u) << "the SRAM test needs no file";
  EXPECT_FALSE(CommandNeedsFile(f.s, Command::Program));
  f.Choose("W27x010  (Vpe 14V)", false);
  EXPECT_EQ(CommandQuestions(f.s, Command::Erase).size(), 2u) << "the jumper boxes";
}

// Leaves that shared a Tag (28C16A/AT28C17, 28C16/AT28C16, AT28C64B/
// CAT28C64B, AT28C512/CAT28C512) are different chips: each selects its own
// record and fits its own virtual part.
TEST(EepromSelection, LeavesSharingATagAreTheirOwnChips) {
  struct Case {
    const char* caption;
    const char* chip;
  };
  for (const Case& c : {Case{"28C16A    DIP28", "28C16A"}, Case{"AT28C17", "AT28C17"}, Case{"28C16      DIP24", "28C16"},
                        Case{"AT28C16", "AT28C16"}, Case{"AT28C64B    (64)", "AT28C64B"}, Case{"CAT28C64B", "CAT28C64B"},
                        Case{"CAT28C512/513", "CAT28C512"}}) {
    SCOPED_TRACE(c.caption);
    EeFixture f;
    f.Choose(c.caption);
    if (!f.chip) continue;  // Choose has said why
    EXPECT_EQ(f.chip->Name(), c.chip);
  }
}

TEST(EepromSelection, PageSizeBoxSetsTheNextPageWrite) {
  EeFixture f;
  f.Choose("AT28C010  (128)", false);
  EXPECT_EQ(f.s.panel.cbSsizeIndex, 1);
  cbSsizeChange(f.s, 5);
  EXPECT_EQ(f.s.profile.SectorSize, 2048);
  EXPECT_EQ(f.s.panel.cbSsizeIndex, 5);
  cbSsizeChange(f.s, 9);
  EXPECT_EQ(f.s.profile.SectorSize, 2048) << "an index past the list changes nothing";
}

// ------------------------------------------------------------ round trips

TEST(EepromRoundTrip, ProgramThenReadBack) {
  struct Case {
    const char* caption;
    uint32_t length;
    const char* done;
  };
  const Case cases[] = {
      {"W27x512  (Vpe 14V)", 0x180, "Zaprogramowano OK  "},
      {"MX26C1000", 0x180, "Weryfikacja OK    "},
      {"SST37VF010  (Vpe 12V)", 0x180, "Zaprogramowano OK  "},
      {"28C64/65", 0x40, "Zaprogramowano OK  "},
      {"X2804", 0x200, "Zaprogramowano OK  "},
      {"28C256", 0x20, "Zaprogramowano OK  "},
      {"AT28C256  (64)", 0x4100, "Zaprogramowano OK  "},
      {"DS1230  32KB", 0x4100, "Zaprogramowano OK  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EeFixture f;
    f.Choose(c.caption);
    auto contents = f.chip->Contents();
    const bool erasable = f.s.profile.DeviceType == DeviceType::EeEprom || f.s.profile.DeviceType == DeviceType::Mx26C || f.s.profile.DeviceType == DeviceType::Sst37VF;
    // Bytes past the file: an EEPROM or RAM keeps what it holds there.
    const uint8_t before = erasable ? 0xFF : 0x3C;
    std::fill(contents.begin(), contents.end(), before);
    // The 32 KiB parts: the upper half too, where A14 comes from bit 15.
    const uint32_t first = c.length > 0x4000 ? 0x4000 - 0x80 : 0;
    f.Load(c.length);
    if (first) std::fill(f.s.buf.data(), f.s.buf.data() + first, 0xFF), f.s.buf.DataLength = c.length;
    f.Run(Command::Program);
    EXPECT_EQ(f.ui.Last().text, c.done);
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    uint32_t wrong = 0;
    for (uint32_t i = first; i < c.length; ++i) wrong += contents[i] != f.s.buf.Get(i);
    EXPECT_EQ(wrong, 0u);
    if (c.length < contents.size()) {
      EXPECT_EQ(contents[c.length], before) << "the byte after the file";
    }
    f.ExpectClean();

    const std::vector<uint8_t> image(f.s.buf.data(), f.s.buf.data() + c.length);
    f.s.buf.Fill(0x00);
    f.Run(Command::Read);
    EXPECT_EQ(f.s.buf.DataLength, f.s.buf.DeviceSize);
    EXPECT_TRUE(std::equal(image.begin() + first, image.end(), f.s.buf.data() + first));
    f.ExpectClean();
  }
}

TEST(EepromRoundTrip, Sst37WithSkipAndAllFFWritesNothingThenVerifies) {
  EeFixture f;
  f.Choose("SST37VF512  (Vpe 12V)");
  f.s.profile.Skip0xFF = true;
  std::fill(f.s.buf.data(), f.s.buf.data() + 0x100, 0xFF);
  f.s.buf.DataLength = 0x100;
  f.Run(Command::Program);
  EXPECT_EQ(f.As<sim::ErasableEpromModel>()->Eprom().PulseCount(), 0u);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  f.ExpectClean();
}

// ------------------------------------------------------------ jumper erase

TEST(JumperErase, BlankAfterOneCycleGetsOnePulseAndOnePass) {
  for (const char* caption : {"W27x512  (Vpe 14V)", "W27x010  (Vpe 14V)", "SST37VF010  (Vpe 12V)"}) {
    SCOPED_TRACE(caption);
    EeFixture f;
    f.Choose(caption);
    auto* m = f.As<sim::ErasableEpromModel>();
    auto contents = m->Contents();
    std::fill(contents.begin(), contents.end(), 0x00);
    f.Run(Command::Erase);
    EXPECT_EQ(m->ErasePulses(), 1);
    EXPECT_EQ(std::count(contents.begin(), contents.end(), 0xFF), static_cast<long>(contents.size()));
    EXPECT_EQ(f.ui.pumps, 1 + static_cast<int>(f.s.buf.DeviceSize)) << "one blank pass over every byte";
    EXPECT_EQ(f.ui.Last().text, "Kasowanie OK   ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    ASSERT_EQ(f.ui.boxes.size(), 2u);
    EXPECT_EQ(f.ui.boxes[1], " Ustaw zworę dla kasowania W27Exxx\n Ustaw Vpp 12,75V    ");
    f.ExpectClean();
  }
}

TEST(JumperErase, FailuresAreErrors) {
  // The jumper missing: 20 cycles, the chip as it was, an error (not the
  // success kind the old program gave it).
  EeFixture f;
  f.Choose("W27x256   (Vpe 14V)");
  auto* m = f.As<sim::ErasableEpromModel>();
  m->SetJumperFitted(false);
  m->Eprom().Set(0x1234, 0x00);
  f.Run(Command::Erase);
  EXPECT_EQ(m->Erases(), 0);
  EXPECT_EQ(m->Eprom().At(0x1234), 0x00);
  EXPECT_EQ(f.ui.Last().text, "Błąd kasowania    ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_TRUE(f.board->PoweredDown());
  EXPECT_EQ(f.ui.boxes.size(), 2u);
  // Without the jumper the erase pulse is a program pulse of 0xFF, far past
  // the sheet's width: the board says so, the cells keep their data.
  EXPECT_TRUE(test::BoardFixture::Mentions(f.TakeViolations(), "tPW max"));

  // A chip that needs three erase pulses is erased on the third cycle.
  EeFixture g;
  g.Choose("SST27SF020  (Vpe 12V)");
  auto* n = g.As<sim::ErasableEpromModel>();
  n->SetErasePulsesNeeded(3);
  n->Eprom().Set(0x10, 0x00);
  g.Run(Command::Erase);
  EXPECT_EQ(n->ErasePulses(), 3);
  EXPECT_EQ(g.ui.Last().text, "Kasowanie OK   ");
  g.ExpectClean();
}

// ------------------------------------------------------------------ MX26C

TEST(Mx26cErase, VerifyResumesAtTheFailingAddressAndKeepsItsPulseCount) {
  struct Case {
    uint32_t slowA, slowB;
    int needA, needB;
    int pulses;
    const char* text;
    int kind;
  };
  // Pulses needed at two addresses: the verify goes on from the first
  // failing address; the extra-pulse count runs across addresses, so 20 +
  // 40 needs more than the 32 pulses allowed in all.
  const Case cases[] = {{0x100, 0x200, 3, 5, 5, "Kasowanie OK   ", kSuccess},
                        {0x100, 0x1FFFF, 20, 40, 32, "Błąd kasowania    ", kError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needB);
    EeFixture f;
    f.Choose("MX26C1000");
    auto* m = f.As<sim::ErasableEpromModel>();
    auto contents = m->Contents();
    std::fill(contents.begin(), contents.end(), 0x00);
    m->SetSlowCell(c.slowA, c.needA);
    m->SetSlowCell(c.slowB, c.needB);
    f.Run(Command::Erase);
    EXPECT_EQ(m->ErasePulses(), c.pulses);
    EXPECT_EQ(f.ui.Last().text, c.text);
    EXPECT_EQ(f.ui.Last().kind, c.kind);
    f.ExpectClean();
  }
}

TEST(Mx26cProgram, CellThatNeverTakesItsDataIsReportedAfter26Attempts) {
  EeFixture f;
  f.Choose("MX26C2000");
  auto* m = f.As<sim::ErasableEpromModel>();
  m->Eprom().SetStuckBit(0x21, 0, true);
  f.Load(0x40);
  f.s.buf.Set(0x21, 0xFE);
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, MismatchText(0x21, 0xFF, 0xFE));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.s.OperationFailed, 1);
  f.ExpectClean();
}

// ------------------------------------------------------------ 28C / AT28C

TEST(EepromByteWrite, ByteNeedingThreeWritesLengthensTheWaitForTheRest) {
  EeFixture f;
  f.Choose("28C64/65");
  auto* m = f.As<sim::Eeprom28Model>();
  m->SetWritesNeeded(5, 3);
  f.Load(12);
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Twc)], "3000") << "w = tWC + 2000";
  // Cycles: one each for bytes 0-4, three for byte 5, one each after; the
  // gap from one write to the next holds w.
  const auto& starts = m->CycleStarts();
  ASSERT_EQ(starts.size(), 14u);
  EXPECT_LT(starts[1] - starts[0], 3000 + 1000);
  for (size_t k = 8; k + 1 < starts.size(); ++k) EXPECT_GE(starts[k + 1] - starts[k], 3000);
  f.ExpectClean();
}

TEST(EepromByteWrite, FaultsEndInAReport) {
  EeFixture f;
  f.Choose("XLS2864");
  auto* m = f.As<sim::Eeprom28Model>();
  m->SetNeverPrograms(7);
  f.Load(16);
  f.s.buf.Set(7, 0x5A);
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, MismatchText(7, 0xFF, 0x5A));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(m->Cycles(), 7 + 26) << "26 writes of the bad byte, no verify";
  f.ExpectClean();

  // A write cycle that never ends, and an empty socket: the first byte is
  // reported, the board ends powered down.
  for (bool socketEmpty : {false, true}) {
    SCOPED_TRACE(socketEmpty ? "no chip" : "busy for ever");
    EeFixture g;
    g.Choose("28C16A    DIP28");
    if (socketEmpty) {
      g.board->Remove();
    } else {
      g.As<sim::Eeprom28Model>()->SetCycleNeverEnds(true);
    }
    g.Load(4);
    g.s.buf.Set(0, 0x12);
    g.Run(Command::Program);
    EXPECT_EQ(g.ui.Last().text.rfind(" Błąd w 0x000000  ", 0), 0u) << g.ui.Last().text;
    EXPECT_EQ(g.ui.Last().kind, kError);
    EXPECT_EQ(g.s.OperationFailed, 1);
    EXPECT_TRUE(g.board->PoweredDown());
    // The retries of a chip stuck in its write cycle are writes it ignores.
    if (!socketEmpty) {
      EXPECT_TRUE(test::BoardFixture::Mentions(g.TakeViolations(), "during the write cycle"));
    }
  }
}

TEST(EepromSetFF, WholeChipFromAddressZeroWhateverTheOffset) {
  EeFixture f;
  f.Choose("X2808");
  auto contents = f.chip->Contents();
  std::fill(contents.begin(), contents.end(), 0x00);
  f.s.buf.BufferOffset = 0x100;
  f.Run(Command::Erase);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), 0xFF), 0x400);
  EXPECT_TRUE(f.ui.boxes.empty()) << "no offset question";
  EXPECT_NE(f.ui.Last().kind, kError);
  f.ExpectClean();
}

TEST(EepromPageWrite, LoadedBytesOnlyInWholePageCycles) {
  EeFixture f;
  f.Choose("AT28C64B    (64)");
  auto* m = f.As<sim::Eeprom28Model>();
  auto contents = m->Contents();
  std::fill(contents.begin(), contents.end(), 0x3C);
  f.Load(100);
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(m->CycleSizes(), (std::vector<uint32_t>{64, 36}));
  EXPECT_EQ(contents[99], f.s.buf.Get(99));
  EXPECT_EQ(std::count(contents.begin() + 100, contents.begin() + 128, 0x3C), 28) << "rest of the second page kept";
  EXPECT_EQ(f.s.buf.DataLength, 100u);
  EXPECT_TRUE(m->Protected()) << "the page write leaves software protection on";
  f.ExpectClean();
}

TEST(EepromPageWrite, ProtectedChipTakesPagesThroughRemappedCommandAddresses) {
  EeFixture f;
  f.Choose("AT28C256  (64)");
  auto* m = f.As<sim::Eeprom28Model>();
  m->SetProtected(true);
  f.Load(0x80);
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(m->IgnoredWrites(), 0);
  f.ExpectClean();
}

TEST(EepromPageWrite, WrongPageSizeFailsThePageWithItsNumber) {
  EeFixture f;
  f.Choose("AT28C010  (128)");
  cbSsizeChange(f.s, 5);
  f.Load(2048);
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, " Błąd: Zapisu sektora 0 ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.As<sim::Eeprom28Model>()->CycleSizes().front(), 128u) << "the chip took one page of the 2048 sent";
  const auto violations = f.TakeViolations();
  EXPECT_TRUE(test::BoardFixture::Mentions(violations, "outside the page")) << "bytes loaded outside the chip's page";
  EXPECT_TRUE(f.board->PoweredDown());
}

// -------------------------------------------------------------------- RAM

TEST(SramTest, PassesAndLeavesTestTwoInTheBuffer) {
  EeFixture f;
  f.Choose("6116      2KB");
  auto* m = f.As<sim::SramModel>();
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Test układu OK");
  EXPECT_EQ(f.ui.Last().kind, kSuccess);
  EXPECT_EQ(f.ui.captions, (std::vector<std::string>{" Test#1 SRAM     ", " Weryfikacja SRAM", " Test#2 SRAM     ",
                                                     " Weryfikacja SRAM"}));
  EXPECT_EQ(m->Writes(), 2u * 2048);
  int alternating = 0;
  for (uint32_t i = 0; i < 2048; ++i) alternating += f.s.buf.Get(i) == ((i & 1) ? 0x55 : 0xAA);
  EXPECT_LT(alternating, 2048 / 2) << "the buffer holds Test#2's bytes";
  f.ExpectClean();
}

TEST(SramTest, StuckBitFailsTestOneAfterFiveWrites) {
  EeFixture f;
  f.Choose("6264      8KB");
  auto* m = f.As<sim::SramModel>();
  m->SetStuckBit(4, 0, true);   // 0xAA at index 4 needs bit 0 clear
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, MismatchText(4, 0xAB, 0xAA));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(m->Writes(), 4u + 5u);
  EXPECT_EQ(f.ui.captions.size(), 1u) << "no verify, no Test#2";
  f.ExpectClean();
}

// Chip pin A3 routed away (open): bytes i and i ^ 8 share a cell, so each
// byte reads back right after its write and only the verify over the whole
// chip finds Test#2's bytes lost; Test#1's pattern repeats every 8 bytes.
TEST(SramTest, AnOpenAddressLinePassesEachWriteAndFailsTheVerify) {
  EeFixture f;
  f.Choose("6116      2KB");
  sim::SramPart part;
  part.size = 2048;
  part.wiring = sim::AddressWiring::Identity(11).Route(3, 23);
  auto chip = std::make_unique<sim::SramModel>(part);
  auto* m = chip.get();
  f.Fit(std::move(chip));
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().kind, kError) << f.ui.Last().text;
  EXPECT_EQ(f.ui.captions, (std::vector<std::string>{" Test#1 SRAM     ", " Weryfikacja SRAM", " Test#2 SRAM     ",
                                                     " Weryfikacja SRAM"}));
  EXPECT_EQ(m->Writes(), 2u * 2048) << "every byte read back as written";
  f.ExpectClean();
}

TEST(NvramProgram, MismatchWithAnOffsetNamesTheChipAddress) {
  EeFixture f;
  f.Choose("DS1225  8KB");
  auto* m = f.As<sim::SramModel>();
  m->SetStuckBit(0x105, 7, false);
  f.s.buf.BufferOffset = 0x100;
  f.Load(0x10);
  f.s.buf.Set(5, 0x80);
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.boxes.size(), 1u) << "the offset question";
  EXPECT_EQ(f.ui.Last().text, MismatchText(0x105, 0x00, 0x80));
  EXPECT_EQ(f.ui.Last().kind, kError);
  f.ExpectClean();
}

TEST(NvramProgram, KeepsItsDataAcrossPowerOff) {
  EeFixture f;
  f.Choose("DS1220  2KB");
  f.Load(0x20);
  f.s.buf.BufferOffset = 0x10;
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(f.chip->Contents()[0x10 + 0x1F], f.s.buf.Get(0x1F));
  f.ExpectClean();
}

// ----------------------------------------------------------------- Cancel

TEST(EepromCancel, EveryLongLoopStopsWithItsMessage) {
  struct Case {
    const char* caption;
    Command command;
    int pump;
    const char* text;
  };
  const Case cases[] = {
      {"W27x512  (Vpe 14V)", Command::Erase, 5, "Błąd kasowania    "},
      {"SST37VF020  (Vpe 12V)", Command::Program, 5, "Anulowano...        "},
      {"SST37VF020  (Vpe 12V)", Command::Erase, 5, "Błąd kasowania    "},
      {"MX26C1000", Command::Program, 5, "Anulowano wykonanie "},
      {"MX26C1000", Command::Erase, 5, "Anulowano !!!     "},
      {"28C16      DIP24", Command::Program, 5, "Anulowano wykonanie "},
      {"28C16      DIP24", Command::Erase, 5, "Anulowano wykonanie "},
      {"AT28C020  (256)", Command::Program, 3, " Błąd: Zapisu sektora 1 "},
      {"6116      2KB", Command::Program, 5, "Anulowano wykonanie "},     // while writing
      {"6116      2KB", Command::Program, 2060, "Anulowano wykonanie "},  // while verifying
      {"DS1245  128KB", Command::Program, 5, "Anulowano wykonanie "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(static_cast<int>(c.command)) + " " + c.text);
    EeFixture f;
    f.Choose(c.caption);
    f.Load(0x800);
    f.ui.cancelAtPump = c.pump;
    f.Run(c.command);
    EXPECT_TRUE(f.ui.Saw(c.text));
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_LT(f.ui.pumps, c.pump + 3) << "stopped at once";
    f.ExpectClean();
  }
  // A Cancel while the SRAM test writes stops the writing there, rather than
  // surviving to the verify pass after the whole chip was written.
  EeFixture f;
  f.Choose("6116      2KB");
  f.ui.cancelAtPump = 5;
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Anulowano wykonanie ");
  EXPECT_LE(f.As<sim::SramModel>()->Writes(), 5u);
}

}  // namespace
}  // namespace tilvar
