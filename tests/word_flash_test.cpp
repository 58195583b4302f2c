// The 8/16-bit JEDEC flash on the virtual board: byte mode in the 8-bit
// socket (DeviceType 15) and word mode behind the 16-bit adapter (45), against
// data-sheet models: round trips of every program form, the status-register
// part, the word data rules, failures, Cancel in every loop, the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chips/jedec/jedec.h"
#include "chips/jedec/jedec_state.h"
#include "chips/common/cfi_state.h"
#include "chips/jedec/word_flash.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/jedec_flash.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

using Click = void (*)(Session&, const MenuItem&);

struct WordFlashFixture : test::BoardFixture {
  sim::JedecFlashModel* chip = nullptr;

  // The leaf of that caption chosen through its handler.
  WordFlashFixture(Click click, const std::string& caption, bool fitted = true) {
    hw::PowerDown(s.hw);
    click(s, test::ItemOf(caption));
    if (fitted) {
      // The chip the window would put in the virtual socket for this leaf.
      auto m = test::SelectedVirtualChip(s);
      chip = dynamic_cast<sim::JedecFlashModel*>(m.get());
      Fit(std::move(m));
    }
    board->ClearLogs();
  }
  void LoadPattern(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 8) + 1);
    s.buf.DataLength = length;
  }
  // The first byte index where the chip differs from the buffer, or -1.
  int64_t FirstDifference(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
      if (chip->Contents()[i] != s.buf[i]) return i;
    return -1;
  }
  bool ChipErased() {
    return std::all_of(chip->Contents().begin(), chip->Contents().end(), [](uint8_t v) { return v == 0xFF; });
  }
  size_t ProgramsAt(uint32_t address) const {
    return static_cast<size_t>(std::count_if(chip->Programs().begin(), chip->Programs().end(),
                                             [address](const auto& p) { return p.address == address; }));
  }
  void ExpectIdle() {
    EXPECT_TRUE(board->PoweredDown());
    ExpectNoViolations();
  }
};

struct Part {
  const char* what;
  Click click;
  const char* caption;
  bool fastProgram;   // the one-bit prefix (byte mode)
  bool fujitsu;       // the unlock-bypass programs
  const char* makerId;
  const char* deviceId;
  const char* deviceName;
  bool wholeChip;     // then also read, ID, erase and blank check (one row per part)
};
const Part kParts[] = {
    {"Am29F400, full prefix", &Am29Fx00_Click, "Am29F400", false, false, " 0x01", " 0xAB", " Am29F400B", true},
    {"Am29F400, one-bit prefix", &Am29Fx00_Click, "Am29F400", true, false, " 0x01", " 0xAB", " Am29F400B", false},
    {"Am29F400, unlock bypass", &Am29Fx00_Click, "Am29F400", false, true, " 0x01", " 0xAB", " Am29F400B", false},
    {"MX29F1610, status register", &Am29Fx00_Click, "MX29F1610", false, false, " 0xC2", " 0xF1", "", true},
    {"MBM29LV160, word program", &MBM29LV160Click, "MBM29LV160", false, false, " 0x0004", " 0x2249",
     " MBM29LV160B", true},
    {"MBM29LV160, fast mode", &MBM29LV160Click, "MBM29LV160", false, true, " 0x0004", " 0x2249", " MBM29LV160B",
     false},
    {"SST39VF400A, word program", &MBM29LV160Click, "39LF/VF400A", false, false, " 0x00BF", " 0x2780",
     " SST39LF/VF400A", true},
};

TEST(WordFlash, ProgramVerifyReadIdEraseAndBlankRoundTrip) {
  for (const Part& p : kParts) {
    SCOPED_TRACE(p.what);
    WordFlashFixture f(p.click, p.caption);
    f.s.profile.FastProgram = p.fastProgram;
    cbFujitsu_fastmodeClick(f.s, p.fujitsu);
    f.LoadPattern(0x1000);
    f.s.buf[0x10] = f.s.buf[0x11] = 0xFF;  // skipped, and still verified
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_EQ(f.FirstDifference(0x1000), -1);
    EXPECT_EQ(f.chip->Contents()[0x1000], 0xFF) << "nothing past the loaded bytes";
    EXPECT_EQ(f.s.buf.DataLength, 0x1000u) << "restored after the run";
    EXPECT_TRUE(std::all_of(f.chip->Programs().begin(), f.chip->Programs().end(),
                            [&p](const auto& op) { return op.bypass == p.fujitsu; }));
    f.ExpectIdle();

    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
    if (!p.wholeChip) continue;
    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
    EXPECT_EQ(f.s.buf.DataLength, f.s.buf.DeviceSize);
    EXPECT_EQ(f.FirstDifference(f.s.buf.DeviceSize), -1);
    f.ExpectIdle();

    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacID, p.makerId);
    EXPECT_EQ(f.ui.idPanel.edDeviceID, p.deviceId);
    if (*p.deviceName) {
      EXPECT_EQ(f.ui.idPanel.edDeviceName, p.deviceName);
    }
    const bool cfi = f.chip->CfiTable()[0x10] == 'Q';
    EXPECT_EQ(f.ui.idPanel.btnCFIVisible, cfi);
    uint32_t cfiDifferences = 0;
    for (uint32_t e = 0x10; e < 0x80; ++e) cfiDifferences += cfi && CfiOf(f.s).CfiData[e] != f.chip->CfiTable()[e];
    EXPECT_EQ(cfiDifferences, 0u);
    f.ExpectIdle();

    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.ui.Last().text, "Skasowano układ-kontrola DQ7");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_EQ(f.chip->ChipErases(), 1);
    EXPECT_TRUE(f.ChipErased());
    RunCommand(f.s, Command::Blank);
    EXPECT_EQ(f.ui.Last().text, "układ pusty    ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    f.ExpectIdle();
  }
}

// Leaves sharing a Tag are different makers' parts: the chip fitted for each
// answers with its own codes.
TEST(WordFlash, LeavesSharingATagAnswerWithTheirOwnCodes) {
  struct Case {
    const char* caption;
    const char* maker;
    const char* device;
    const char* name;
  };
  const Case cases[] = {{"Am29F200", " 0x01", " 0x51", " Am29F200T"},
                        {"AT49F2048A", " 0x1F", " 0x82", " AT49F2048A"},
                        {"Am29F800", " 0x01", " 0x58", " Am29F800B"},
                        {"AT49F8192A", " 0x1F", " 0xA0", " AT49F8192A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    WordFlashFixture f(&Am29Fx00_Click, c.caption);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacID, c.maker);
    EXPECT_EQ(f.ui.idPanel.edDeviceID, c.device);
    EXPECT_EQ(f.ui.idPanel.edDeviceName, c.name);
    f.ExpectIdle();
  }
}

// A buffer word 0xFF 0x12 (low, high) is a word to write; 0xFF 0xFF is left
// to the erased chip while Skip0xFF is set.
TEST(WordFlash, WordsWithOneByteFFAreWrittenAndBlankWordsSkipped) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "Skip0xFF set" : "Skip0xFF cleared");
    WordFlashFixture f(&MBM29LV160Click, "MBM29LV160");
    f.s.profile.Skip0xFF = skip;
    const uint8_t bytes[] = {0xFF, 0x12, 0xFF, 0xFF, 0x34, 0xFF};
    std::copy(std::begin(bytes), std::end(bytes), f.s.buf.data());
    f.s.buf.DataLength = sizeof bytes;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.ProgramsAt(0), 1u);
    EXPECT_EQ(f.ProgramsAt(1), skip ? 0u : 1u);
    EXPECT_EQ(f.ProgramsAt(2), 1u);
    ASSERT_FALSE(f.chip->Programs().empty());
    EXPECT_EQ(f.chip->Programs().front().data, 0x12FF);
    EXPECT_EQ(f.FirstDifference(sizeof bytes), -1);
    f.ExpectIdle();
  }
}

// A word that never holds: three attempts, each with a recovery 20 ticks
// longer, then the chip's word address, the chip's word and the buffer's.
TEST(WordFlash, WordThatNeverHoldsIsReportedAsTheChipHoldsIt) {
  WordFlashFixture f(&MBM29LV160Click, "MBM29LV160");
  f.chip->SetStuckBits(0x123, 0x0100, 0x0100);
  f.s.buf.Fill(0x00);
  f.s.buf.DataLength = 0x400;
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, " Błąd w 0x000123  układ = 0x0100  bufor = 0x0000  ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
  std::vector<int64_t> recoveries;
  for (const auto& op : f.chip->Programs())
    if (op.address == 0x123) recoveries.push_back(op.recovery);
  ASSERT_EQ(recoveries.size(), 3u);
  EXPECT_EQ(recoveries[1] - recoveries[0], 20);
  EXPECT_EQ(recoveries[2] - recoveries[1], 20);
  EXPECT_EQ(f.ProgramsAt(0x124), 0u) << "the run ended there";
  f.ExpectIdle();

  // The verify reports a changed word the same way.
  f.chip->SetStuckBits(0, 0, 0);
  f.LoadPattern(0x100);
  RunCommand(f.s, Command::Erase);
  RunCommand(f.s, Command::Program);
  ASSERT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  f.chip->Contents()[0x41] ^= 0x80;  // the high byte of word 0x20
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.ui.Last().text, MismatchWordText(0x20, BufferWord(f.s.buf, 0x20) ^ 0x8000, BufferWord(f.s.buf, 0x20)));
  EXPECT_EQ(f.s.OperationFailed, 1);
  f.ExpectIdle();
}

// Runs that cannot end well end with an error, the board off and no success.
TEST(WordFlash, FailingChipsEndWithAnError) {
  enum class Knob { None, NoChip, StatusError, NeverReady };
  struct Case {
    const char* what;
    Click click;
    const char* caption;
    bool fujitsu;
    Knob knob;
    Command command;
    const char* text;
  };
  const Case cases[] = {
      {"MX29F1610 program fails (SR4)", &Am29Fx00_Click, "MX29F1610", false, Knob::StatusError, Command::Program,
       "Błąd programu (SR4 = 1)"},
      {"MX29F1610 never ready", &Am29Fx00_Click, "MX29F1610", false, Knob::NeverReady, Command::Program,
       "Układ nie gotowy (SR7 = 0)"},
      {"byte-mode erase never ends", &Am29Fx00_Click, "Am29F400", false, Knob::NeverReady, Command::Erase,
       "Błąd kasowania!    "},
      {"word-mode erase never ends", &MBM29LV160Click, "MBM29LV160", false, Knob::NeverReady, Command::Erase,
       "Błąd kasowania!    "},
      {"no chip behind the adapter", &MBM29LV160Click, "MBM29LV160", false, Knob::NoChip, Command::Program,
       " Błąd w 0x000000  układ = 0xFFFF  bufor = 0x0201  "},
      // An empty socket reads DQ7 high at once: no erase can have run.
      {"byte-mode erase of an empty socket", &Am29Fx00_Click, "Am29F400", false, Knob::NoChip, Command::Erase,
       "Układ nie rozpoczął kasowania - brak układu lub blokada"},
      {"word-mode erase of an empty socket", &MBM29LV160Click, "MBM29LV160", false, Knob::NoChip, Command::Erase,
       "Układ nie rozpoczął kasowania - brak układu lub blokada"},
      // The SST parts have no unlock bypass: their sheet knows no such command.
      {"SST39VF400A in Fujitsu fast mode", &MBM29LV160Click, "39LF/VF400A", true, Knob::None, Command::Program,
       " Błąd w 0x000000  układ = 0xFFFF  bufor = 0x0201  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WordFlashFixture f(c.click, c.caption, c.knob != Knob::NoChip);
    if (c.knob == Knob::StatusError) f.chip->SetStatusError(true);
    if (c.knob == Knob::NeverReady) f.chip->SetNeverFinishes(true);
    cbFujitsu_fastmodeClick(f.s, c.fujitsu);
    f.s.buf[0] = 0x01;
    f.s.buf[1] = 0x02;
    f.s.buf.DataLength = 0x100;
    if (f.chip) f.chip->Contents()[0x80] = 0x00;
    RunCommand(f.s, c.command);
    EXPECT_EQ(f.ui.Last().text, c.text);
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_FALSE(f.ui.Saw("Skasowano układ-kontrola DQ7"));
    EXPECT_EQ(f.s.buf.DataLength, 0x100u);
    if (f.chip && c.command == Command::Program) {
      EXPECT_EQ(f.chip->Contents()[0], 0xFF);
    }
    if (f.chip && c.command == Command::Erase) {
      EXPECT_EQ(f.chip->Contents()[0x80], 0x00);
    }
    f.ExpectIdle();
  }
}

// Cancel is honoured in every loop: the run stops with "Anulowano ..." (kind
// 1) alone, the board off.
TEST(WordFlash, CancelStopsEveryLoop) {
  struct Case {
    const char* what;
    Click click;
    const char* leaf;
    bool fujitsu;
    bool neverReady;
    Command command;
    const char* text;
  };
  const Case cases[] = {
      {"byte program", &Am29Fx00_Click, "Am29F400", false, false, Command::Program, "Anulowano wykonanie "},
      {"byte bypass program", &Am29Fx00_Click, "Am29F400", true, false, Command::Program, "Anulowano wykonanie "},
      {"status program, per byte", &Am29Fx00_Click, "MX29F1610", false, false, Command::Program, "Anulowano wykonanie "},
      {"status program, in the poll", &Am29Fx00_Click, "MX29F1610", false, true, Command::Program, "Anulowano wykonanie "},
      {"byte erase", &Am29Fx00_Click, "Am29F400", false, false, Command::Erase, "Anulowano wykonanie "},
      {"word program", &MBM29LV160Click, "MBM29LV160", false, false, Command::Program, "Anulowano wykonanie "},
      {"word bypass program", &MBM29LV160Click, "MBM29LV160", true, false, Command::Program, "Anulowano wykonanie "},
      {"word erase", &MBM29LV160Click, "MBM29LV160", false, false, Command::Erase, "Anulowano wykonanie "},
      {"word read", &MBM29LV160Click, "MBM29LV160", false, false, Command::Read, "Anulowano odczyt!"},
      {"word verify", &MBM29LV160Click, "MBM29LV160", false, false, Command::Verify, "Anulowano wykonanie "},
      {"word blank check", &MBM29LV160Click, "MBM29LV160", false, false, Command::Blank, "Anulowano wykonanie       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WordFlashFixture f(c.click, c.leaf);
    cbFujitsu_fastmodeClick(f.s, c.fujitsu);
    f.chip->SetNeverFinishes(c.neverReady);
    f.LoadPattern(0x100);
    f.chip->Contents()[0x200] = 0x00;
    if (c.command == Command::Verify) {
      std::fill(f.chip->Contents().begin(), f.chip->Contents().begin() + 0x100, 0x00);
      f.s.buf.Fill(0x00);
    }
    f.ui.cancelAtPump = 4;
    RunCommand(f.s, c.command);
    EXPECT_EQ(f.ui.Last().text, c.text);
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_FALSE(f.ui.Saw("Skasowano układ-kontrola DQ7"));
    EXPECT_FALSE(f.ui.Saw("Weryfikacja OK  "));
    EXPECT_FALSE(f.ui.Saw("układ pusty    "));
    if (c.command == Command::Program) {
      EXPECT_LE(f.chip->Programs().size(), 3u) << "stopped within a few units";
      EXPECT_EQ(f.s.buf.DataLength, 0x100u);
    }
    if (c.command == Command::Erase) {
      EXPECT_EQ(f.chip->Contents()[0x200], 0x00) << "power went before the erase ended";
    }
    f.ExpectIdle();
  }
}

// 12 V on RESET (cbProtect) lifts a sector's protection for program and erase
// in byte mode; the option left from a byte-mode selection never reaches the
// word-mode adapter, where control bit 0 is the latch.
TEST(WordFlash, TwelveVoltsOnResetInByteModeOnly) {
  for (bool unlock : {false, true}) {
    SCOPED_TRACE(unlock ? "cbProtect checked" : "cbProtect unchecked");
    WordFlashFixture f(&Am29Fx00_Click, "Am29F400");
    EXPECT_TRUE(f.s.controls.cbProtect_enabled);
    f.chip->ProtectSector(f.chip->SectorForAddress(0x20000), true);
    cbProtectClick(f.s, unlock);
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0x10;
    f.s.buf.BufferOffset = 0x20000;
    f.ui.answers = {true};
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, unlock ? std::string("Zaprogramowano OK  ") : MismatchText(0x20000, 0xFF, 0x00));
    EXPECT_EQ(f.chip->Contents()[0x20000], unlock ? 0x00 : 0xFF);
    f.chip->Contents()[0x20100] = 0x00;
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.chip->Contents()[0x20100], unlock ? 0xFF : 0x00);
    f.ExpectIdle();
  }
  WordFlashFixture f(&Am29Fx00_Click, "Am29F400");
  cbProtectClick(f.s, true);
  MBM29LV160Click(f.s, test::ItemOf("MBM29LV160"));
  EXPECT_FALSE(f.s.profile.At49F00xMode) << "cleared by the selection";
  EXPECT_FALSE(f.s.controls.cbProtect_enabled);
}

// The word-mode leaves sit in a hidden menu group (the command line runs them
// by path): each programs, verifies and reads back whole, so an address line
// lost to the word addressing would show as data twice.
TEST(WordFlash, EveryWordModeLeafRoundTrips) {
  const Catalogue& menu = Catalogue::Get();
  int leaves = 0;
  for (int i = 0; i < static_cast<int>(menu.Entries().size()); ++i) {
    const MenuEntry& e = menu.At(i);
    if (!e.IsLeaf() || e.handler != Handler::MBM29LV160) continue;
    ++leaves;
    SCOPED_TRACE(menu.Path(i));
    test::BoardFixture f;
    hw::PowerDown(f.s.hw);
    EXPECT_TRUE(ChooseLeaf(f.s, i, true));
    auto m = test::SelectedVirtualChip(f.s);
    auto* chip = dynamic_cast<sim::JedecFlashModel*>(m.get());
    if (!chip) {
      ADD_FAILURE() << "no virtual chip";
      continue;
    }
    f.Fit(std::move(m));
    for (uint32_t k = 0; k < 0x1000; ++k) f.s.buf[k] = static_cast<uint8_t>(k * 13 + (k >> 8) + 5);
    f.s.buf.DataLength = 0x1000;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    std::vector<uint8_t> image(f.s.buf.data(), f.s.buf.data() + f.s.buf.DeviceSize);
    std::fill(image.begin() + 0x1000, image.end(), 0xFF);
    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
    EXPECT_TRUE(std::equal(image.begin(), image.end(), f.s.buf.data()));
    EXPECT_TRUE(f.board->PoweredDown());
  }
  EXPECT_EQ(leaves, 8);
}

TEST(WordFlash, SelectionSetsTheFamilyValues) {
  struct Case {
    Click click;
    const char* leaf;
    int32_t type;
    uint32_t size;
    int32_t package;
    int dip;
    int32_t addressBits;
    bool cb5555Shown;
    const char* adapter;
    bool offsetEnabled;
  };
  const Case cases[] = {
      {&Am29Fx00_Click, "Am29F400", 15, 0x80000, 48, 20, 18, true, "", true},
      {&Am29Fx00_Click, "29LV320", 15, 0x400000, 48, 20, 21, true, "", true},
      {&MBM29LV160Click, "MBM29LV160", 45, 0x200000, 8749, 14, 19, false, "TSOP48 16bit Tryb ", false},
      {&MBM29LV160Click, "39LF/VF100A", 45, 0x20000, 8749, 14, 15, false, "TSOP48 16bit Tryb ", false},
      {&MBM29LV160Click, "39LF/VF160A", 45, 0x200000, 8749, 14, 19, false, "TSOP48 16bit Tryb ", false},
  };
  test::BoardFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    f.s.profile.At49F00xMode = true;
    c.click(f.s, test::ItemOf(c.leaf));
    const DeviceProfile& p = f.s.profile;
    EXPECT_EQ(Code(p.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    EXPECT_EQ(p.ChipPackage, c.package);
    EXPECT_EQ(p.DipPattern, c.dip);
    EXPECT_EQ(p.ProgramPulseTicks, 2);
    EXPECT_EQ(p.WriteCycleTicks, 30);
    EXPECT_TRUE(p.Epr64Mode);
    EXPECT_TRUE(p.Skip0xFF);
    EXPECT_FALSE(p.At49F00xMode);
    // Word mode shifts one address bit fewer: the chip counts words.
    EXPECT_EQ(f.s.hw.AddressBits, c.addressBits);
    EXPECT_EQ(f.s.hw.AddressTopBit, 1u << c.addressBits);
    EXPECT_EQ(f.s.controls.cb5555_visible, c.cb5555Shown);
    if (c.cb5555Shown) {
      EXPECT_EQ(f.s.controls.cb5555_caption, "( AAAA,5555,AAAA.. )");
      EXPECT_TRUE(p.SequMode);
    }
    EXPECT_TRUE(f.s.controls.cbFujitsu_fastmode_visible);
    EXPECT_EQ(JedecGroupOf(f.s).cbFujitsu_fastmode_caption, "Szybki tryb programowania (Fujitsu)  ");
    EXPECT_EQ(f.s.controls.lbAdapter, c.adapter);
    EXPECT_EQ(f.s.controls.edOffset_enabled, c.offsetEnabled);
  }
  // Tag 0 keeps the previous chip, address width included.
  MBM29LV160Click(f.s, {"", 0});
  EXPECT_EQ(Code(f.s.profile.DeviceType), 45);
  EXPECT_EQ(f.s.hw.AddressBits, 19);
}

}  // namespace
}  // namespace tilvar
