// 12 V flash (DeviceType 3, 25, 26, 31) and the Intel write state machine
// parts (19) on the virtual board against data-sheet models: round trips per
// kind of chip, every block of every item erased, the erase and program
// algorithms' timing and retries, the status errors, Cancel in every loop, and
// the mended faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chips/flash28/flash12v.h"
#include "chips/flash28/flash28_chips.h"
#include "chips/flash28/flash28_state.h"
#include "chips/flash28/intel_flash.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/flash12v.h"
#include "sim/models/intel_wsm.h"
#include "support/fixture.h"
#include "support/leaf_fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

// A leaf chosen from the device menu, with the chip the window would put in
// the virtual socket for it.
struct FlashFixture : test::LeafFixture<sim::CommandFlash> {
  using LeafFixture::LeafFixture;
  void LoadPattern(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 8) + 1);
    s.buf.DataLength = length;
  }
  std::vector<sim::CommandFlash::WriteCycle> WritesOf(uint8_t data) const {
    std::vector<sim::CommandFlash::WriteCycle> out;
    for (const auto& w : chip->Writes())
      if (w.data == data) out.push_back(w);
    return out;
  }
};

struct Chip {
  const char* caption;
  int32_t type;
  const char* programmed;   // the program run's last message
  const char* erased;
  const char* maker;        // "" when the type has no ID
  const char* device;
};
const Chip kChips[] = {
    {"28F010", 3, "Weryfikacja OK    ", "Kasowanie OK   ", " 0x89", " 0xB4"},
    {"Am28F010A", 3, "Weryfikacja OK    ", "Skasowano układ-kontrola DQ7", " 0x01", " 0xA2"},
    {"MX28F1000", 31, "Weryfikacja OK    ", "Skasowano układ-kontrola DQ7     ", "", ""},
    {"SST28xF040A", 25, "Zaprogramowano OK  ", "Kasowanie OK   ", " 0xBF", " 0x04"},
    {"LE28F4001", 26, "Zaprogramowano OK  ", "Sektor skasowany OK       ", " 0x62", " 0x1A"},
    {"i28F008", 19, "Zaprogramowano OK  ", "Kasowanie OK   ", " 0x89", " 0xA2"},
    {"i28F400 - B", 19, "Zaprogramowano OK  ", "Kasowanie OK   ", " 0x89", " 0x71"},
    {"i28F001BX-T", 19, "Zaprogramowano OK  ", "Kasowanie OK   ", " 0x89", " 0x94"},
};

TEST(Flash28, ProgramVerifyReadIdEraseAndBlankPerChip) {
  for (const Chip& c : kChips) {
    SCOPED_TRACE(c.caption);
    FlashFixture f(c.caption);
    ASSERT_NE(f.chip, nullptr);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    if (auto* w = f.As<sim::IntelWsmModel>()) w->SetEraseMicroseconds(20000);
    f.LoadPattern(0x300);
    RunCommand(f.s, Command::Program);
    f.Expect(c.programmed, kSuccess);
    EXPECT_TRUE(f.ChipHolds(0x300));
    EXPECT_EQ(f.chip->Contents()[0x300], 0xFF) << "nothing past the loaded bytes";
    EXPECT_EQ(f.s.buf.DataLength, 0x300u);
    f.ExpectIdle();

    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.s.OperationFailed, 0) << f.ui.Last().text;
    f.chip->Contents()[0x123] ^= 0x01;
    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.ui.Last().text, MismatchText(0x123, f.s.buf[0x123] ^ 0x01, f.s.buf[0x123]));
    f.chip->Contents()[0x123] ^= 0x01;

    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
    EXPECT_TRUE(f.ChipHolds(f.s.buf.DeviceSize));

    RunCommand(f.s, Command::GetId);
    if (*c.maker) {
      EXPECT_EQ(f.ui.idPanel.edManufacID, c.maker);
      EXPECT_EQ(f.ui.idPanel.edDeviceID, c.device);
      EXPECT_FALSE(f.ui.idPanel.btnCFIVisible) << "none of these parts answers a CFI query";
    }
    f.ExpectIdle();

    RunCommand(f.s, Command::Erase);
    f.Expect(c.erased, kSuccess);
    EXPECT_TRUE(f.ChipBlank());
    if (auto* q = f.As<sim::Flash12VModel>()) {
      EXPECT_EQ(q->OverErases(), 0) << "every cell pre-programmed";
    }
    RunCommand(f.s, Command::Blank);
    EXPECT_EQ(f.ui.Last().text, "układ pusty    ");
    f.ExpectIdle();
  }
}

TEST(Flash28, EveryBlockOfEveryIntelItemIsErased) {
  const Catalogue& cat = Catalogue::Get();
  int items = 0;
  for (size_t i = 0; i < cat.Entries().size(); ++i) {
    const MenuEntry& e = cat.Entries()[i];
    if (!e.IsLeaf() || e.handler != Handler::i28Fx00 || !cat.Reachable(static_cast<int>(i))) continue;
    SCOPED_TRACE(cat.Path(static_cast<int>(i)));
    ++items;
    test::BoardFixture f;
    hw::PowerDown(f.s.hw);
    f.ui.messages.clear();
    ASSERT_TRUE(ChooseLeaf(f.s, static_cast<int>(i)));
    auto chip = sim::MakeIntelWsm(f.s.record ? f.s.record->virtualChip : "");
    ASSERT_NE(chip, nullptr);
    chip->SetEraseMicroseconds(5000);
    auto contents = chip->Contents();
    std::fill(contents.begin(), contents.end(), 0x00);
    sim::IntelWsmModel* m = chip.get();
    f.Fit(std::move(chip));
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.ui.Last().text, "Kasowanie OK   ");
    const auto& erases = m->BlockErases();
    EXPECT_TRUE(std::all_of(erases.begin(), erases.end(), [](int n) { return n == 1; }))
        << "each block of the data-sheet layout once";
    EXPECT_TRUE(std::all_of(contents.begin(), contents.end(), [](uint8_t v) { return v == 0xFF; }));
    EXPECT_TRUE(f.board->PoweredDown());
    EXPECT_TRUE(f.board->Violations().empty()) << f.board->Violations().front();
  }
  EXPECT_EQ(items, 25);
}

TEST(Flash28, MemoryMapEraseSendsOneCommandPer8KiB) {
  FlashFixture f("i28F001BX-T");
  f.As<sim::IntelWsmModel>()->SetEraseMicroseconds(5000);
  f.chip->RecordWrites(true);
  cbMemMapClick(f.s, true);
  RunCommand(f.s, Command::Erase);
  f.Expect("Kasowanie OK   ", kSuccess);
  const auto confirms = f.WritesOf(0xD0);
  ASSERT_EQ(confirms.size(), 16u);
  for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(confirms[k].address, k * 0x2000);
  f.ExpectIdle();
}

TEST(Flash28, JumperBoxThenReminder) {
  FlashFixture f("i28F001BX-T");
  // The box came with the first selection (the fixture clears it): choose again.
  test::BoardFixture h;
  ASSERT_TRUE(ChooseLeaf(h.s, Catalogue::Get().Find("i28F001BX-T").index));
  ASSERT_EQ(h.ui.boxes.size(), 1u);
  EXPECT_NE(h.ui.boxes[0].find("Załóż dodatkową zworę JP1"), std::string::npos);
  EXPECT_EQ(h.s.controls.lbAdapter, " TSOP40 lub PSOP44 ");
  ASSERT_TRUE(ChooseLeaf(h.s, Catalogue::Get().Find("27C256").index));
  ASSERT_EQ(h.ui.boxes.size(), 2u);
  EXPECT_NE(h.ui.boxes[1].find("Usuń założoną zworę (JP1)"), std::string::npos);

  // Without the jumper the chip sleeps: the program fails, it does not pass.
  f.As<sim::IntelWsmModel>()->SetJumperFitted(false);
  f.LoadPattern(0x10);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_TRUE(f.board->PoweredDown());
}

TEST(Flash28, QuickEraseVerifiesEvery20thAddressWithoutPreProgramming) {
  FlashFixture f("28F64");
  auto contents = f.chip->Contents();
  std::fill(contents.begin(), contents.end(), 0x00);
  f.chip->RecordWrites(true);
  cb28FastEraseClick(f.s, true);
  RunCommand(f.s, Command::Erase);
  f.Expect("Kasowanie OK   ", kSuccess);
  EXPECT_TRUE(f.WritesOf(0x40).empty()) << "no pre-programming";
  const auto verifies = f.WritesOf(0xA0);
  ASSERT_EQ(verifies.size(), (0x2000u + 19) / 20);
  for (size_t k = 0; k < verifies.size(); ++k) EXPECT_EQ(verifies[k].address, k * 20);
  f.ExpectIdle();
}

TEST(Flash28, EraseVerifyFailingRepeatsThePulseAtTheSameAddressAndKeepsTheCount) {
  {
    FlashFixture f("28F64");
    auto* chip = f.As<sim::Flash12VModel>();
    chip->SetEraseNeed(0x100, 2);
    chip->RecordWrites(true);
    RunCommand(f.s, Command::Erase);
    f.Expect("Kasowanie OK   ", kSuccess);
    EXPECT_EQ(chip->EraseOperations(), 2);
    std::vector<uint32_t> verified;
    for (const auto& w : f.WritesOf(0xA0)) verified.push_back(w.address);
    ASSERT_GE(verified.size(), 0x102u);
    EXPECT_EQ(verified[0x100], 0x100u);
    EXPECT_EQ(verified[0x101], 0x100u) << "verified again after the second pulse";
    EXPECT_EQ(verified[0x102], 0x101u);
    f.ExpectIdle();
  }
  {
    // 600 pulses for one cell, 1200 in all for another: with the count kept
    // over the run the 1001st pulse is the last.
    FlashFixture f("28F64");
    auto* chip = f.As<sim::Flash12VModel>();
    chip->SetEraseNeed(0x10, 600);
    chip->SetEraseNeed(0x20, 1200);
    RunCommand(f.s, Command::Erase);
    f.Expect("Błąd kasowania    ", kError);
    EXPECT_EQ(chip->EraseOperations(), 1001);
    EXPECT_EQ(f.s.OperationFailed, 1);
    f.ExpectIdle();
  }
}

TEST(Flash28, QuickPulseRetriesLengthenTheProgramTimeForOneByteOnly) {
  FlashFixture f("28F64");
  auto* chip = f.As<sim::Flash12VModel>();
  chip->SetProgramNeed(1, 3);
  chip->RecordWrites(true);
  f.LoadPattern(3);
  RunCommand(f.s, Command::Program);
  f.Expect("Weryfikacja OK    ", kSuccess);
  EXPECT_EQ(chip->ProgramOperations(), 5);
  // Each program operation runs from its data write to the 0xC0 that ends it.
  std::vector<int64_t> lengths;
  const auto& w = chip->Writes();
  for (size_t k = 1; k + 1 < w.size(); ++k)
    if (w[k - 1].data == 0x40 && w[k + 1].data == 0xC0) lengths.push_back(w[k + 1].time - w[k].time);
  ASSERT_EQ(lengths.size(), 5u);
  EXPECT_EQ(lengths[1] - lengths[0], 0) << "the second byte's first attempt starts from tWC";
  EXPECT_EQ(lengths[2] - lengths[1], 20);
  EXPECT_EQ(lengths[3] - lengths[2], 20);
  EXPECT_EQ(lengths[4], lengths[0]) << "the next byte is back at tWC";
  f.ExpectIdle();
}

TEST(Flash28, MxProgramShowsNoProgressBeforeTheFirstWrittenByte) {
  FlashFixture f("MX28F1000");
  f.s.profile.Skip0xFF = true;
  for (uint32_t i = 0; i < 0x100; ++i) f.s.buf[i] = 0xFF;
  f.s.buf[0x80] = 0x12;
  f.s.buf.DataLength = 0x100;
  std::vector<int> gauges;
  f.ui.onPump = [&f, &gauges] { gauges.push_back(f.ui.gauge); };
  RunCommand(f.s, Command::Program);
  f.Expect("Weryfikacja OK    ", kSuccess);
  EXPECT_EQ(f.chip->Contents()[0x80], 0x12);
  // The gauge opening pumps once at 0, then the first written byte moves it.
  ASSERT_GE(gauges.size(), 2u);
  EXPECT_EQ(gauges[1], 0x80);
  f.ExpectIdle();
}

TEST(Flash28, MxProgramOfAnAll0xFFBufferWritesNothingAndStillVerifies) {
  // Skipping every byte leaves nothing to write, but the verify still judges
  // the chip: a blank one passes, a programmed cell (it cannot go back to 1
  // without an erase) is reported.
  for (bool blank : {true, false}) {
    SCOPED_TRACE(blank ? "blank chip" : "cell 0x20 programmed");
    FlashFixture f("MX28F1000");
    if (!blank) f.chip->Contents()[0x20] = 0x00;
    f.chip->RecordWrites(true);
    f.s.profile.Skip0xFF = true;
    for (uint32_t i = 0; i < 0x100; ++i) f.s.buf[i] = 0xFF;
    f.s.buf.DataLength = 0x100;
    RunCommand(f.s, Command::Program);
    EXPECT_TRUE(f.WritesOf(0x40).empty()) << "no program command";
    if (blank) {
      f.Expect("Weryfikacja OK    ", kSuccess);
      EXPECT_EQ(f.s.OperationFailed, 0);
    } else {
      f.Expect(MismatchText(0x20, 0x00, 0xFF), kError);
      EXPECT_EQ(f.s.OperationFailed, 1);
    }
    EXPECT_EQ(f.s.buf.DataLength, 0x100u);
    f.ExpectIdle();
  }
}

TEST(Flash28, FastEraseBoxOnlyForTheQuickPulseParts) {
  // The embedded parts pre-program inside their own erase: no quick variant.
  const struct {
    const char* caption;
    bool enabled;
  } cases[] = {{"28F010", true}, {"28F040", true}, {"Am28F256A", false}, {"Am28F010A", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    FlashFixture f(c.caption, false);
    EXPECT_EQ(Flash28Of(f.s).cb28FastErase_enabled, c.enabled);
    EXPECT_EQ(Flash28Of(f.s).EmbeddedMode, !c.enabled);
  }
}

TEST(Flash28, SstSectorEraseIssues2048SectorCommands) {
  FlashFixture f("LE28F4001");
  auto contents = f.chip->Contents();
  std::fill(contents.begin(), contents.end(), 0x5A);
  f.chip->RecordWrites(true);
  RunCommand(f.s, Command::Erase);
  f.Expect("Sektor skasowany OK       ", kSuccess);
  const auto confirms = f.WritesOf(0xD0);
  ASSERT_EQ(confirms.size(), 2048u);
  for (uint32_t k = 0; k < 2048; ++k) EXPECT_EQ(confirms[k].address, k * 256) << k;
  EXPECT_EQ(f.As<sim::Sst28Model>()->SectorErases(), 2048);
  EXPECT_TRUE(f.ChipBlank()) << "each sector erased before the next command";
  f.ExpectIdle();
}

TEST(Flash28, SstProgramNeedsTheUnprotectSequence) {
  FlashFixture f("SST28xF040A");
  f.LoadPattern(0x20);
  RunCommand(f.s, Command::Program);
  f.Expect("Zaprogramowano OK  ", kSuccess);
  EXPECT_TRUE(f.As<sim::Sst28Model>()->Protected()) << "protected again after the power-down";
}

TEST(Flash28, IntelStatusErrors) {
  struct Case {
    const char* name;
    void (*knob)(sim::IntelWsmModel&);
    Command command;
    const char* text;
    int kind;
  };
  const Case cases[] = {
      {"transient program error", [](sim::IntelWsmModel& m) { m.SetProgramErrors(1); }, Command::Program,
       "Zaprogramowano OK  ", kSuccess},
      {"program error", [](sim::IntelWsmModel& m) { m.SetProgramErrors(-1); }, Command::Program,
       "  Błąd programowania", kError},
      {"Vpp low, program", [](sim::IntelWsmModel& m) { m.SetVppLow(true); }, Command::Program, "  Błąd Vpp       ",
       kError},
      {"Vpp low, erase", [](sim::IntelWsmModel& m) { m.SetVppLow(true); }, Command::Erase, "   Błąd Vpp       ",
       kError},
      {"erase error", [](sim::IntelWsmModel& m) { m.SetEraseErrors(1); }, Command::Erase, " Błąd kasowania   ",
       kError},
      {"never ready", [](sim::IntelWsmModel& m) { m.SetNeverReady(true); }, Command::Program,
       "Układ nie kończy operacji (brak gotowości)   ", kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlashFixture f("i28F008");
    auto* m = f.As<sim::IntelWsmModel>();
    m->SetEraseMicroseconds(5000);
    c.knob(*m);
    f.LoadPattern(0x40);
    const double start = f.clock.Seconds();
    RunCommand(f.s, c.command);
    f.Expect(c.text, c.kind);
    EXPECT_EQ(f.s.OperationFailed, c.kind == kError ? 1 : 0);
    // A chip that never gets ready is given up soon after the sheet's worst case.
    EXPECT_LT(f.clock.Seconds() - start, 1.0);
    if (c.kind == kSuccess) {
      EXPECT_TRUE(f.ChipHolds(0x40));
    }
    f.ExpectIdle();
  }
}

TEST(Flash28, SelfTimedEraseTimeOutIsAnError) {
  for (const char* caption : {"Am28F010A", "MX28F1000"}) {
    SCOPED_TRACE(caption);
    FlashFixture f(caption);
    f.chip->SetNeverReady(true);
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_TRUE(f.ui.Last().text == "Błąd (zły czas kasowania) " || f.ui.Last().text == "Błąd !!!   ")
        << f.ui.Last().text;
    EXPECT_EQ(f.s.OperationFailed, 1);
    f.ExpectIdle();
  }
}

TEST(Flash28, PreProgrammingCoversTheChipFromZeroAndLeavesTheLoadedLength) {
  FlashFixture f("28F64");
  f.chip->RecordWrites(true);
  f.s.buf.BufferOffset = 0x1000;
  f.s.buf.DataLength = 0x10;
  RunCommand(f.s, Command::Erase);
  f.Expect("Kasowanie OK   ", kSuccess);
  EXPECT_TRUE(f.ui.boxes.empty()) << "no offset question";
  EXPECT_EQ(f.s.buf.DataLength, 0x10u);
  const auto& w = f.chip->Writes();
  std::vector<uint32_t> programmed;
  for (size_t k = 0; k + 1 < w.size(); ++k)
    if (w[k].data == 0x40) programmed.push_back(w[k + 1].address);
  ASSERT_EQ(programmed.size(), 0x2000u);
  for (uint32_t a = 0; a < 0x2000; ++a) ASSERT_EQ(programmed[a], a);
  EXPECT_EQ(f.As<sim::Flash12VModel>()->OverErases(), 0);
  EXPECT_TRUE(f.ChipBlank());
  f.ExpectIdle();
}

TEST(Flash28, CancelInEveryLoop) {
  struct Case {
    const char* caption;
    Command command;
    int pump;   // the pump at which Cancel is pressed
    const char* text;
  };
  const Case cases[] = {
      {"28F64", Command::Program, 3, "Anulowano wykonanie "},
      {"28F64", Command::Erase, 3, "Anulowano zadanie "},        // during the pre-programming
      {"28F64", Command::Erase, 0x2000 + 10, "Anulowano zadanie "},  // during the erase verify
      {"Am28F256A", Command::Program, 3, "Anulowano wykonanie "},
      {"Am28F256A", Command::Erase, 3, "Anulowano wykonanie "},
      {"MX28F1000", Command::Program, 3, "Anulowano wykonanie "},
      {"MX28F1000", Command::Program, 0x40 + 3, "Anulowano wykonanie "},  // in the verify pass
      {"MX28F1000", Command::Erase, 3, "Anulowano wykonanie "},
      {"SST28xF040A", Command::Program, 3, "Anulowano wykonanie "},
      {"SST28xF040A", Command::Erase, 3, "Anulowano wykonanie "},
      {"LE28F4001", Command::Erase, 3, "Anulowano wykonanie "},
      {"i28F008", Command::Program, 3, "Anulowano wykonanie "},
      {"i28F008", Command::Erase, 3, "Anulowano wykonanie "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " pump " + std::to_string(c.pump));
    FlashFixture f(c.caption);
    if (auto* w = f.As<sim::IntelWsmModel>()) w->SetEraseMicroseconds(5000);
    f.LoadPattern(0x40);
    int pumps = 0;
    f.ui.onPump = [&] {
      if (++pumps == c.pump + 1) f.s.CancelRequested = 1;
    };
    RunCommand(f.s, c.command);
    EXPECT_TRUE(f.ui.Saw(c.text)) << f.ui.Last().text;
    EXPECT_EQ(f.ui.Last().kind, kError) << f.ui.Last().text;
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_EQ(f.s.buf.DataLength, 0x40u);
    f.ExpectIdle();
  }
}

// The block layout a leaf's record gives its chip.
IntelBlocks BlocksOf(const char* caption) {
  const Flash28Chip* r = Flash28Record(test::ItemOf(caption).record);
  EXPECT_NE(r, nullptr) << caption;
  return r ? r->blocks : IntelBlocks::Uniform64K;
}

TEST(Flash28, IntelBlockStartsPlaceOneAddressInEveryBlock) {
  // The rows that missed blocks: 28F200-B, 28F008, 28F016, 28F002BC.
  EXPECT_EQ(IntelBlockStarts(BlocksOf("i28F200 - B"), 0x40000),
            (std::vector<uint32_t>{0, 0x4000, 0x6000, 0x8000, 0x20000}));
  const auto f008 = IntelBlockStarts(BlocksOf("i28F008"), 0x100000);
  ASSERT_EQ(f008.size(), 16u);
  EXPECT_EQ(f008[9], 0x90000u);
  const auto f016 = IntelBlockStarts(BlocksOf("i28F016"), 0x200000);
  ASSERT_EQ(f016.size(), 32u);
  EXPECT_EQ(f016[25], 0x190000u);
  EXPECT_EQ(IntelBlockStarts(BlocksOf("i28F002BC (DIP40)"), 0x40000),
            (std::vector<uint32_t>{0, 0x20000, 0x38000, 0x3A000, 0x3C000}));
  EXPECT_EQ(IntelBlockStarts(BlocksOf("i28F160 - B"), 0x200000).size(), 39u);
}

// An item that selects no chip (Tag 0, no record) keeps the previous one
// whole: the Am28F256A keeps its embedded algorithms, which the handler used
// to clear before it looked at the Tag.
TEST(Flash28, ItemWithoutARecordKeepsThePreviousChip) {
  FlashFixture f("Am28F256A", false);
  const ChipRecord* chip = f.s.record;
  EXPECT_NE(chip, nullptr);
  M28F_Click(f.s, MenuItem{"28F64", 0});
  EXPECT_EQ(f.s.record, chip);
  EXPECT_EQ(f.s.controls.edDevice, "Am28F256A");
  EXPECT_EQ(f.s.profile.DeviceType, DeviceType::Flash28F);
  EXPECT_EQ(f.s.buf.DeviceSize, 0x8000u);
  EXPECT_TRUE(Flash28Of(f.s).EmbeddedMode);
  EXPECT_FALSE(Flash28Of(f.s).cb28FastErase_enabled);
}

}  // namespace
}  // namespace tilvar
