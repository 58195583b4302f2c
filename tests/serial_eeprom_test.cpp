// SPI (DeviceType 6), Microwire (8) and CAT64LC (32) serial EEPROMs on the
// virtual board against data-sheet models: round trips per write method and
// organisation, the frames on the wire, the status register and its
// controls, protection, the Microwire erase, cancel, no chip and a write
// cycle that never ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chips/cat64lc/cat64lc.h"
#include "chips/spi/spi_state.h"
#include "chips/microwire/microwire_state.h"
#include "chips/cat64lc/cat64lc_state.h"
#include "chips/microwire/microwire.h"
#include "chips/spi/spi.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/cat64lc.h"
#include "sim/models/microwire_eeprom.h"
#include "sim/models/spi_eeprom.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

struct SerialFixture : test::BoardFixture {
  sim::ChipModel* chip = nullptr;

  explicit SerialFixture(const std::string& caption, bool fitted = true) {
    hw::PowerDown(s.hw);
    const int index = Catalogue::Get().Find(caption).index;
    EXPECT_TRUE(ChooseLeaf(s, index)) << caption;
    if (fitted) {
      auto m = sim::MakeVirtualChip(s.record ? s.record->virtualChip : "");
      chip = m.get();
      Fit(std::move(m));
    }
    board->ClearLogs();
    ui.messages.clear();
  }
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(chip);
  }
  std::span<uint8_t> Chip() const { return chip->Contents(); }
  void LoadPattern(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 13 + 1);
    s.buf.DataLength = length;
  }
  void ExpectIdle() {
    EXPECT_TRUE(board->PoweredDown());
    ExpectNoViolations();
  }
  // The frames on the wire: the data-in bits sampled on each clock rise
  // while the chip is selected, one frame per selection.
  std::vector<std::vector<int>> Frames(bool selectWithC3Set) const {
    std::vector<std::vector<int>> frames;
    uint8_t data = 0, control = 0;
    bool selected = false;
    for (const sim::TraceEntry& e : board->Trace()) {
      if (e.read) continue;
      if (e.reg == hw::Reg::Control) {
        const bool sel = ((e.value & hw::kC3) != 0) == selectWithC3Set && (e.value & hw::kC2);
        if (sel && !selected) frames.emplace_back();
        selected = sel;
        control = e.value;
      } else if (e.reg == hw::Reg::Data) {
        if (selected && !(data & hw::kD1) && (e.value & hw::kD1)) frames.back().push_back((e.value & hw::kD0) ? 0 : 1);
        data = e.value;
      }
    }
    (void)control;
    return frames;
  }
};

uint32_t Bits(const std::vector<int>& frame, size_t from, size_t n) {
  uint32_t v = 0;
  for (size_t i = from; i < from + n && i < frame.size(); ++i) v = v << 1 | static_cast<uint32_t>(frame[i]);
  return v;
}

TEST(SerialEeprom, ProgramVerifyReadRoundTripPerWriteMethodAndOrganisation) {
  for (const char* caption : {"25x040", "25x640  (32)", "AT25HP1024 (128)", "93C46 (8bit)", "93C46A (16bit)",
                              "93C86 (8bit)", "CAT64LC10", "CAT64LC40"}) {
    SCOPED_TRACE(caption);
    SerialFixture f(caption);
    ASSERT_NE(f.chip, nullptr);
    const uint32_t size = f.s.buf.DeviceSize;
    f.LoadPattern(size);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_FALSE(f.ui.Saw("Programator OK   ")) << "serial chips skip the programmer check";
    uint32_t wrong = 0;
    for (uint32_t a = 0; a < size; ++a) wrong += f.Chip()[a] != f.s.buf[a];
    EXPECT_EQ(wrong, 0u);
    f.ExpectIdle();

    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);

    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0;
    RunCommand(f.s, Command::Read);
    wrong = 0;
    for (uint32_t a = 0; a < size; ++a) wrong += f.s.buf[a] != f.Chip()[a];
    EXPECT_EQ(wrong, 0u) << "byte 0 included: the chip was deselected while the supply came up";
    EXPECT_EQ(f.s.buf.DataLength, size);
    EXPECT_NE(f.ui.title.find(caption), std::string::npos);
    f.ExpectIdle();
  }
}

TEST(SerialEeprom, SpiFramesCarryA8AndTheAddressBytes) {
  struct Case {
    const char* caption;
    uint32_t address;
    uint32_t readWord;   // the read instruction and address, as sent
    int readBits;
    uint32_t writeHead;  // the write instruction and address
    int writeBits;
  };
  const Case cases[] = {
      {"25x040", 0x1A5, 0x0BA5, 16, 0x0AA5, 16},
      {"25x640  (32)", 0x1A5, 0x0301A5, 24, 0x0201A0, 24},  // the page of 32 from 0x1A0
      {"AT25HP1024 (128)", 0x1A5A5, 0x0301A5A5, 32, 0x0201A580, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SerialFixture f(c.caption);
    f.LoadPattern(c.address + 1);
    f.board->EnableTrace(true);
    RunCommand(f.s, Command::Program);
    ASSERT_EQ(f.ui.Last().kind, kSuccess) << f.ui.Last().text;
    // WREN, WRSR clear, then WREN + write per byte or page; verify frames follow.
    const auto frames = f.Frames(true);
    const bool paged = f.s.profile.DeviceVariant > 200;
    const size_t last = 2 + 2 * (paged ? c.address / SpiOf(f.s).SpiPageSize : c.address) + 1;
    ASSERT_GT(frames.size(), last);
    EXPECT_EQ(Bits(frames[last], 0, c.writeBits), c.writeHead);
    EXPECT_EQ(Bits(frames[last], c.writeBits, 8), f.s.buf[paged ? c.address & ~(SpiOf(f.s).SpiPageSize - 1) : c.address]);
    f.board->ClearTrace();
    f.s.buf.DataLength = 0;
    RunCommand(f.s, Command::Read);
    const auto reads = f.Frames(true);
    ASSERT_GT(reads.size(), c.address);
    EXPECT_EQ(Bits(reads[c.address], 0, c.readBits), c.readWord);
    EXPECT_EQ(f.s.buf[c.address], f.Chip()[c.address]);
  }
}

TEST(SerialEeprom, MicrowireInstructionsPerOrganisation) {
  struct Case {
    const char* caption;
    uint32_t byte;
    uint32_t read;  // the READ instruction for that byte
    int bits;
  };
  for (const Case& c : {Case{"93C66 (8bit)", 0x1FF, 0xDFF, 12}, Case{"93C46A (16bit)", 0x7E, 0x1BF, 9},
                        Case{"93C86 (8bit)", 0x7FF, 0x37FF, 14}, Case{"93C86 (16bit)", 0x7FE, 0x1BFF, 13}}) {
    SCOPED_TRACE(c.caption);
    SerialFixture f(c.caption);
    f.Chip()[c.byte] = 0x5A;
    f.board->EnableTrace(true);
    RunCommand(f.s, Command::Read);
    const auto frames = f.Frames(false);
    const uint32_t word = c.byte / static_cast<uint32_t>(MicrowireOf(f.s).MicrowireCommands.WordWidth);
    ASSERT_GT(frames.size(), word);
    EXPECT_EQ(MicrowireOf(f.s).MicrowireCommands.InstructionLength, c.bits);
    EXPECT_EQ(Bits(frames[word], 0, c.bits), c.read);
    EXPECT_EQ(f.s.buf[c.byte], 0x5A);
  }
  // The 16-bit word 0x3F: its high byte (sent first) at 0x7E, the low at 0x7F.
  SerialFixture f("93C46A (16bit)");
  f.Chip()[0x7E] = 0x12;
  f.Chip()[0x7F] = 0x34;
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(f.s.buf[0x7E], 0x12);
  EXPECT_EQ(f.s.buf[0x7F], 0x34);
}

TEST(SerialEeprom, Cat64lcFramesPutTheWordAddressByChip) {
  {
    SerialFixture f("CAT64LC10");
    f.board->EnableTrace(true);
    RunCommand(f.s, Command::Read);
    const auto frames = f.Frames(true);
    ASSERT_EQ(frames.size(), 64u);
    for (uint32_t w = 0; w < 64; ++w) EXPECT_EQ(Bits(frames[w], 0, 16), 0xA800 + 4 * w) << w;
  }
  for (auto [caption, word, frame] : {std::tuple{"CAT64LC40", 0xA5u, 0xA4A50000u}, std::tuple{"CAT64LC10", 0x2Du, 0xA4B40000u}}) {
    SCOPED_TRACE(caption);
    SerialFixture f(caption);
    f.LoadPattern(2 * word + 2);
    f.board->EnableTrace(true);
    RunCommand(f.s, Command::Program);
    ASSERT_EQ(f.ui.Last().kind, kSuccess) << f.ui.Last().text;
    const auto frames = f.Frames(true);
    // Write enable, then one 32-bit frame per word, then write disable.
    ASSERT_GT(frames.size(), word + 2);
    EXPECT_EQ(Bits(frames[0], 0, 16), 0xA300u);
    EXPECT_EQ(Bits(frames[1 + word], 0, 32), frame | BufferWord(f.s.buf, word));
    EXPECT_EQ(Bits(frames[2 + word], 0, 16), 0xA000u) << "write disable before the verify, to a powered chip";
    EXPECT_FALSE(f.As<sim::Cat64lcModel>()->LeftWriteEnabled());
  }
}

TEST(SerialEeprom, StatusRegisterIntoTheControlsAndBack) {
  SerialFixture f("25x640  (32)");
  auto* chip = f.As<sim::SpiEepromModel>();
  EXPECT_EQ(SpiOf(f.s).cb25CxxxBP_items,
            (std::vector<std::string>{" Brak", " 1800h - 1FFFh", " 1000h - 1FFFh", " 0000h - 1FFFh"}));
  EXPECT_TRUE(SpiOf(f.s).cbWPEN25C_visible);
  chip->SetStatus(0x8C);
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(SpiOf(f.s).SpiStatusValue, 0x8Cu);
  EXPECT_EQ(SpiOf(f.s).cb25CxxxBP_index, 3);
  EXPECT_TRUE(SpiOf(f.s).cbWPEN25C_checked);

  f.LoadPattern(0x100);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ") << "protection cleared for the run";
  EXPECT_EQ(f.Chip()[0xFF], f.s.buf[0xFF]);
  EXPECT_EQ(chip->Status(), 0x8C) << "and written back";
  EXPECT_FALSE(chip->LeftWriteEnabled());
  f.ExpectIdle();

  // The controls make the value; the list is rebuilt per chip.
  struct Case {
    int index;
    bool wpen;
    uint32_t value;
  };
  for (const Case& c : {Case{2, true, 0x88}, Case{1, false, 0x04}, Case{0, true, 0x80}, Case{3, false, 0x0C}}) {
    SpiOf(f.s).cb25CxxxBP_index = c.index;
    SpiOf(f.s).cbWPEN25C_checked = c.wpen;
    cb25CxxxBPChange(f.s);
    EXPECT_EQ(SpiOf(f.s).SpiStatusValue, c.value) << c.index << " " << c.wpen;
  }
  SerialFixture small("25x010");
  EXPECT_EQ(SpiOf(small.s).cb25CxxxBP_items,
            (std::vector<std::string>{" Brak", " 60h - 7Fh", " 40h - 7Fh", " 00h - 7Fh"}));
  EXPECT_FALSE(SpiOf(small.s).cbWPEN25C_visible);
  EXPECT_EQ(SpiOf(small.s).SpiStatusValue, 0u);
  SerialFixture big("AT25HP1024 (128)");
  EXPECT_EQ(SpiOf(big.s).cb25CxxxBP_items.back(), " 00000h - 1FFFFh");
}

TEST(SerialEeprom, PagesCoverTheLoadedBytesOnly) {
  struct Case {
    uint32_t dataLength;
    std::vector<uint32_t> pages;
  };
  for (const Case& c : {Case{0x20, {0x00}}, Case{0x21, {0x00, 0x20}}, Case{0x40, {0x00, 0x20}}}) {
    SCOPED_TRACE(c.dataLength);
    SerialFixture f("25x080  (32)");
    std::fill(f.Chip().begin(), f.Chip().end(), 0xC3);
    f.LoadPattern(c.dataLength);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().kind, kSuccess) << f.ui.Last().text;
    EXPECT_EQ(f.As<sim::SpiEepromModel>()->PageStarts(), c.pages);
    uint32_t wrong = 0;
    for (uint32_t a = 0; a < 0x80; ++a) wrong += f.Chip()[a] != (a < c.dataLength ? f.s.buf[a] : 0xC3);
    EXPECT_EQ(wrong, 0u) << "bytes past the file keep the chip's data";
    f.ExpectIdle();
  }
}

TEST(SerialEeprom, MicrowireProgramAndVerifyCoverTheSameBytes) {
  // 100 loaded bytes: bytes 0..99 written, byte 100 neither written nor
  // compared; a full buffer writes the last byte too.
  for (uint32_t length : {100u, 128u}) {
    SCOPED_TRACE(length);
    SerialFixture f("93C46 (8bit)");
    std::fill(f.Chip().begin(), f.Chip().end(), 0xC3);
    f.s.buf.Fill(0x21);
    f.s.buf.DataLength = length;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    auto* chip = f.As<sim::MicrowireEepromModel>();
    EXPECT_EQ(chip->WriteCycles(), 1 + static_cast<int>(length)) << "the first erase, then one write per byte";
    EXPECT_EQ(f.Chip()[length - 1], 0x21);
    if (length < 128) {
      EXPECT_EQ(f.Chip()[length], 0xC3);
    }
    EXPECT_FALSE(chip->LeftWriteEnabled()) << "EWDS reached the chip";
    EXPECT_EQ(chip->IgnoredWhileBusy(), 0) << "the erase of word 0 was waited for";
    EXPECT_EQ(f.s.buf.DataLength, length);
    f.ExpectIdle();
  }
}

TEST(SerialEeprom, MicrowireEraseAll) {
  SerialFixture f("93C46 (8bit)");
  std::fill(f.Chip().begin(), f.Chip().end(), 0x00);
  f.board->EnableTrace(true);
  RunCommand(f.s, Command::Erase);
  EXPECT_TRUE(f.ui.Saw("Kasowanie 93Cxx  "));
  EXPECT_EQ(f.ui.Last().text, "Kasowanie OK   ");
  EXPECT_EQ(f.ui.Last().kind, kSuccess);
  EXPECT_EQ(std::count(f.Chip().begin(), f.Chip().end(), 0xFF), 128);
  EXPECT_EQ(f.As<sim::MicrowireEepromModel>()->EraseAllCycles(), 1);
  const auto frames = f.Frames(false);
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(Bits(frames[0], 0, 10), 0x260u);  // EWEN
  EXPECT_EQ(Bits(frames[1], 0, 10), 0x240u);  // ERAL
  f.ExpectIdle();
}

TEST(SerialEeprom, ProtectedChipShowsAsAVerifyDifference) {
  {
    // WPEN with the WP pin low: the status register cannot be cleared.
    SerialFixture f("25x320  (32)");
    auto* chip = f.As<sim::SpiEepromModel>();
    chip->SetStatus(0x8C);
    chip->SetWpPinLow(true);
    f.LoadPattern(0x40);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, MismatchText(0, 0xFF, f.s.buf[0]));
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_GT(chip->ProtectedWrites(), 0);
    f.ExpectIdle();
  }
  {
    SerialFixture f("CAT64LC20");
    f.As<sim::Cat64lcModel>()->SetWriteProtected(true);
    f.LoadPattern(0x10);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, MismatchWordText(0, 0xFFFF, BufferWord(f.s.buf, 0)));
    f.ExpectIdle();
  }
}

TEST(SerialEeprom, Cat64lcWordsRoundUpAndDifferencesShowWholeWords) {
  SerialFixture f("CAT64LC10");
  auto* chip = f.As<sim::Cat64lcModel>();
  f.LoadPattern(100);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(chip->WriteCycles(), 50);  // words 0 to 49
  f.s.buf.DataLength = 101;
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(chip->WriteCycles(), 50 + 51) << "the odd last byte gets its word";
  EXPECT_EQ(f.Chip()[100], f.s.buf[100]);

  chip->SetStuckBits(0x01, 0x00);
  f.s.buf[0] = 0x11;
  f.s.buf[1] = 0x22;
  f.ui.messages.clear();
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, MismatchWordText(0, 0x2210, 0x2211));
  EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
  f.ExpectIdle();
}

TEST(SerialEeprom, CancelEndsEveryProgramRun) {
  for (const char* caption : {"25x040", "25x160  (32)", "93C56 (16bit)", "CAT64LC40"}) {
    SCOPED_TRACE(caption);
    SerialFixture f(caption);
    SpiOf(f.s).SpiStatusValue = 0x84;
    f.LoadPattern(f.s.buf.DeviceSize);
    f.ui.cancelAtPump = 3;  // the gauge's pump, then after two units
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Anulowano wykonanie ");
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_NE(f.Chip()[f.s.buf.DeviceSize - 1], f.s.buf[f.s.buf.DeviceSize - 1]) << "the run stopped";
    if (auto* spi = f.As<sim::SpiEepromModel>()) {
      EXPECT_EQ(spi->Status(), 0x84) << "the protection goes back after a cancel";
      EXPECT_FALSE(spi->LeftWriteEnabled());
    }
    f.ExpectIdle();
  }
}

TEST(SerialEeprom, NoChipAndAWriteCycleThatNeverEnds) {
  struct Case {
    const char* caption;
    bool fitted;
    const char* text;  // nullptr: a verify difference
    // What the stuck chip rightly reports: the SPI and CAT64LC runs have no
    // ready status to wait for, so their next instruction meets the busy
    // chip; every run must end with the supply off all the same.
    bool busyInstructions;
  };
  const Case cases[] = {
      {"25x040", false, nullptr, false},     {"25x640  (32)", true, nullptr, true},
      {"93C46 (8bit)", false, nullptr, false}, {"93C46 (8bit)", true, "Układ nie zgłasza gotowości ", false},
      {"CAT64LC10", false, nullptr, false},  {"CAT64LC10", true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.fitted ? " stuck busy" : " absent"));
    SerialFixture f(c.caption, c.fitted);
    if (auto* m = f.As<sim::SpiEepromModel>()) m->SetNeverFinishes(true);
    if (auto* m = f.As<sim::MicrowireEepromModel>()) m->SetNeverFinishes(true);
    if (auto* m = f.As<sim::Cat64lcModel>()) m->SetNeverFinishes(true);
    f.LoadPattern(0x40);
    RunCommand(f.s, Command::Program);
    if (c.text) {
      EXPECT_EQ(f.ui.Last().text, c.text);
    } else {
      EXPECT_EQ(f.ui.Last().text.rfind(" Błąd w 0x", 0), 0u) << f.ui.Last().text;
    }
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_TRUE(f.board->PoweredDown());
    const auto violations = f.TakeViolations();
    EXPECT_EQ(f.Mentions(violations, "supply off during the write cycle"), c.fitted);
    EXPECT_EQ(f.Mentions(violations, "during the write cycle ignored"), c.busyInstructions);
  }
  // The erase that never ends says so too.
  SerialFixture f("93C46 (8bit)");
  f.As<sim::MicrowireEepromModel>()->SetNeverFinishes(true);
  RunCommand(f.s, Command::Erase);
  EXPECT_EQ(f.ui.Last().text, "Układ nie zgłasza gotowości ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_TRUE(f.board->PoweredDown());
  const auto violations = f.TakeViolations();
  EXPECT_TRUE(f.Mentions(violations, "supply off during the write cycle"));
  EXPECT_FALSE(f.Mentions(violations, "during the write cycle ignored"));
}

TEST(SerialEeprom, MenuItemsSetTheChip) {
  struct Case {
    const char* caption;
    int32_t type;
    uint32_t size;
    int32_t package;
  };
  const Case cases[] = {{"M95040", 6, 512, 25},      {"AT25HP512   (128)", 6, 65536, 25}, {"93C57 (8bit)", 8, 256, 93},
                        {"AT59C13", 8, 512, 93},     {"CAT64LC20", 32, 256, 93}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SerialFixture f(c.caption, false);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    EXPECT_EQ(f.s.profile.ChipPackage, c.package);
    EXPECT_TRUE(f.s.profile.SerialDevice);
    EXPECT_FALSE(f.s.controls.edOffset_enabled);
  }
  SerialFixture spi("25x256  (64)", false);
  EXPECT_EQ(SpiOf(spi.s).SpiPageSize, 64u);
  EXPECT_EQ(spi.s.profile.WriteCycleTicks, 6000);
  SerialFixture mw("93C57 (8bit)", false);
  EXPECT_EQ(MicrowireOf(mw.s).MicrowireCommands.READ, 0x600u);
  EXPECT_EQ(MicrowireOf(mw.s).MicrowireCommands.AddressBits, 8);
  SerialFixture again("93C46 (8bit)", false);
  EXPECT_EQ(MicrowireOf(again.s).MicrowireCommands.READ, 0x300u) << "rebuilt, never accumulated";
  SerialFixture cat("CAT64LC40", false);
  EXPECT_EQ(cat.s.profile.WriteCycleTicks, 7000);
  EXPECT_EQ(Cat64lcOf(cat.s).Cat64lcCommands.AddressShift, 0);
}

// Leaves that share a Tag (24C01A/B and 85C72, X24C01 and AT24C01) are
// different chips: each selects its own record and gets its own virtual chip.
TEST(SerialEeprom, LeavesSharingATagAreChipsOfTheirOwn) {
  struct Case {
    const char* first;
    const char* second;
    const char* firstChip;
    const char* secondChip;
  };
  const Case cases[] = {
      {"24C01A/B", "85C72", "24C01A/B", "85C72"},
      {"24C02", "85C82", "24C02", "85C82"},
      {"X24C01", "AT24C01", "X24C01", "AT24C01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    const MenuItem a = test::ItemOf(c.first);
    const MenuItem b = test::ItemOf(c.second);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_NE(a.record, nullptr);
    EXPECT_NE(b.record, nullptr);
    if (!a.record || !b.record) continue;
    EXPECT_NE(a.record, b.record);
    EXPECT_EQ(a.record->virtualChip, c.firstChip);
    EXPECT_EQ(b.record->virtualChip, c.secondChip);
    for (const char* name : {c.firstChip, c.secondChip}) {
      auto chip = sim::MakeVirtualChip(std::string_view(name));
      EXPECT_NE(chip, nullptr) << name;
      if (chip) {
        EXPECT_EQ(chip->Name(), name);
      }
    }
  }
}

}  // namespace
}  // namespace tilvar
