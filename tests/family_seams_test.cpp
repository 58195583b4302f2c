// The family seams: every built leaf round-trips on the virtual board, runs
// cover exactly the loaded bytes, tools run in the command frame, and a leaf
// of a family not built yet says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "chips/pic/pic_state.h"
#include "core/commands.h"
#include "core/dispatch.h"
#include "core/family.h"
#include "core/report.h"
#include "hw/bus.h"
#include "i18n/tr.h"
#include "sim/factory.h"
#include "support/fixture.h"
#include "support/language.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

// A leaf chosen as a click in the device menu does it, with its virtual chip
// in the socket.
struct LeafFixture : test::BoardFixture {
  sim::ChipModel* chip = nullptr;

  explicit LeafFixture(int index) {
    hw::PowerDown(s.hw);
    if (!ChooseLeaf(s, index, true)) return;
    auto m = test::SelectedVirtualChip(s);
    chip = m.get();
    if (m) Fit(std::move(m));
    board->ClearLogs();
    ui.messages.clear();
  }
  static int Find(const std::string& name) { return Catalogue::Get().Find(name).index; }
};

// Leaves of the built families that a user can reach (in the window or
// by menu path).
std::vector<int> BuiltLeaves() {
  const Catalogue& c = Catalogue::Get();
  std::vector<int> out;
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    // Hidden groups too: the command line runs them by menu path.
    const bool reachable = c.Reachable(static_cast<int>(i)) || c.Hidden(static_cast<int>(i));
    if (!e.IsLeaf() || e.Inert() || !reachable || e.tag == 0) continue;
    if (FamilyOfHandler(e.handler)) out.push_back(static_cast<int>(i));
  }
  return out;
}

class EveryLeaf : public ::testing::TestWithParam<int> {};

TEST_P(EveryLeaf, ProgramsVerifiesAndReadsBackARandomImage) {
  const int index = GetParam();
  LeafFixture f(index);
  ASSERT_NE(f.chip, nullptr) << "no virtual chip for " << Catalogue::Get().Path(index);
  test::ExpectIdRunShowsTheRecord(f.s, f.ui);
  const uint32_t size = f.s.buf.DeviceSize;
  ASSERT_GT(size, 0u);
  // A chip that cannot be read (an SRAM: Program runs its test) has nothing to round-trip.
  if (DispatchEntry(f.s.profile.DeviceType, Command::Read).kind != Entry::Routine)
    GTEST_SKIP() << "no read routine";
  if (DispatchEntry(f.s.profile.DeviceType, Command::Program).kind != Entry::Routine)
    GTEST_SKIP() << "read-only part: its dispatch row has no program routine";
  // Up to 1 MiB of random data (the rest of a larger chip stays erased, and
  // the read of the whole chip shows any address line that aliases).
  const uint32_t loaded = std::min<uint32_t>(size, 1u << 20);
  std::mt19937 random(static_cast<uint32_t>(index));
  std::vector<uint8_t> image(size, 0xFF);
  for (uint32_t i = 0; i < loaded; ++i) image[i] = static_cast<uint8_t>(random());
  // Word-wide microcontrollers hold only their word's bits (14 or 12).
  if (f.s.profile.PicMode)
    for (uint32_t i = 1; i < size; i += 2) image[i] &= static_cast<uint8_t>(PicOf(f.s).PicWordMask >> 8);
  for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = image[i];
  // Their configuration word with the oscillator bits cleared and code
  // protection off (a protected chip would read back zeros): not the erased
  // word, so a word written at the wrong place shows.
  const uint16_t config = static_cast<uint16_t>(PicOf(f.s).PicConfigMask & ~0x0003);
  if (f.s.profile.PicMode) f.s.buf.SetWord(PicOf(f.s).PicConfigAddress, config);
  f.s.buf.DataLength = loaded;

  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.s.OperationFailed, 0) << f.ui.Last().text;
  EXPECT_EQ(f.ui.Last().kind, kSuccess) << f.ui.Last().text;
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.s.OperationFailed, 0) << f.ui.Last().text;

  f.s.buf.Fill(0x00);
  f.s.buf.DataLength = 0;
  {
    // A read in English shows English only: its messages and its title.
    test::InLanguage english(Language::English);
    f.ui.messages.clear();
    RunCommand(f.s, Command::Read);
    for (const auto& m : f.ui.messages) {
      const char* now = Retranslate(m.text);
      EXPECT_TRUE(now == nullptr || m.text == now) << "\"" << m.text << "\" shown in English as \"" << now << "\"";
    }
    EXPECT_EQ(f.s.controls.title.find("Bufor"), std::string::npos) << f.s.controls.title;
  }
  EXPECT_EQ(f.s.buf.DataLength, size);
  uint32_t wrong = 0;
  for (uint32_t i = 0; i < size; ++i) wrong += f.s.buf[i] != image[i];
  EXPECT_EQ(wrong, 0u);
  if (f.s.profile.PicMode) {
    EXPECT_EQ(f.s.buf.Word(PicOf(f.s).PicConfigAddress), config);
  }
  EXPECT_TRUE(f.board->PoweredDown());
  EXPECT_TRUE(f.board->Violations().empty()) << f.board->Violations().front();
}

std::string LeafName(const ::testing::TestParamInfo<int>& info) {
  std::string name = std::to_string(info.param) + "_" + Catalogue::Get().At(info.param).caption;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(BuiltFamilies, EveryLeaf, ::testing::ValuesIn(BuiltLeaves()), LeafName);

// Every leaf a user can reach whose click does something belongs to a
// registered family, so the round trip above covers it: counted from the
// registry, a new chip's leaf needs no number changed here.
TEST(FamilySeams, EveryLeafWithAClickIsBuilt) {
  const Catalogue& c = Catalogue::Get();
  int clickable = 0;
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    const bool reachable = c.Reachable(static_cast<int>(i)) || c.Hidden(static_cast<int>(i));
    if (!e.IsLeaf() || e.Inert() || !reachable || e.handler == Handler::None) continue;
    SCOPED_TRACE(c.Path(static_cast<int>(i)));
    EXPECT_NE(FamilyOfHandler(e.handler), nullptr);
    clickable += e.tag != 0;
  }
  EXPECT_EQ(BuiltLeaves().size(), static_cast<size_t>(clickable));
}

// A file shorter than the chip: the run programs and verifies the loaded
// bytes only, and the chip keeps its data past them, also where the chip
// writes whole sectors or pages (the sector-write flash erases the rest of
// a sector it writes).
TEST(FamilySeams, RunsCoverTheLoadedBytesOnly) {
  for (const char* name : {"27C256", "29F040", "24C02", "24C65     (32)", "X24C01", "25x640  (32)", "93C46 (8bit)",
                           "CAT64LC10", "AT29C256      (64)", "AT29C020      (256)", "W29C020              (128)",
                           "SST PH29EE010   (128)", "AT28C256  (64)", "SST28xF040A"}) {
    SCOPED_TRACE(name);
    LeafFixture f(LeafFixture::Find(name));
    if (!f.chip) {
      ADD_FAILURE() << "no chip";
      continue;
    }
    auto contents = f.chip->Contents();
    std::fill(contents.begin(), contents.end(), 0xC3);
    // Bits within 0xC3, no two neighbours alike: a word's bytes swapped show.
    for (uint32_t i = 0; i < 16; ++i) f.s.buf[i] = static_cast<uint8_t>(0x40 | (i & 0x03) | (i & 0x04) << 5);
    f.s.buf.DataLength = 16;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().kind, kSuccess) << f.ui.Last().text;
    EXPECT_TRUE(std::equal(contents.begin(), contents.begin() + 16, f.s.buf.data())) << "the file's bytes in place";
    EXPECT_EQ(std::count(contents.begin() + 16, contents.end(), 0xC3), static_cast<long>(contents.size() - 16))
        << "bytes past the file kept the chip's data";
    // The chip differs from the buffer right after the file: no difference to report.
    f.s.buf[16] = 0x00;
    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.s.OperationFailed, 0) << f.ui.Last().text;
    EXPECT_EQ(f.s.buf.DataLength, 16u) << "the loaded length stays for the next run";
    EXPECT_TRUE(f.board->PoweredDown());
  }
}

// The only difference at the first or at the last address of the run: a
// verify or blank check that starts late or stops one byte short misses it.
TEST(FamilySeams, VerifyAndBlankCheckSeeTheFirstAndLastByteOfTheRun) {
  for (const char* name : {"27C256", "29F040", "28F256", "AT28C256  (64)", "AT29C256      (64)", "24C02",
                           "25x640  (32)", "93C46 (8bit)", "AT89C51       (4KB)", "AT89C2051", "D8748H  Vpp= 21V"}) {
    LeafFixture f(LeafFixture::Find(name));
    if (!f.chip) {
      ADD_FAILURE() << name << ": no chip";
      continue;
    }
    auto contents = f.chip->Contents();
    const uint8_t erased = contents[0];
    const uint32_t run = 100;
    const bool blank = DispatchEntry(f.s.profile.DeviceType, Command::Blank).kind == Entry::Routine;
    for (uint32_t at : {0u, run - 1, static_cast<uint32_t>(contents.size() - 1)}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(at));
      std::fill(contents.begin(), contents.end(), erased);
      contents[at] = static_cast<uint8_t>(erased ^ 0x01);
      if (at < run) {
        f.s.buf.Fill(erased);
        f.s.buf.DataLength = run;
        RunCommand(f.s, Command::Verify);
        EXPECT_EQ(f.s.OperationFailed, 1);
        EXPECT_EQ(f.ui.Last().kind, kError) << f.ui.Last().text;
      }
      if (blank && (at == 0 || at + 1 == contents.size())) {
        RunCommand(f.s, Command::Blank);
        EXPECT_EQ(f.ui.Last().kind, kError) << f.ui.Last().text;
      }
      EXPECT_TRUE(f.board->PoweredDown());
    }
  }
}

// A tool of a made-up family on a made-up DeviceType: the frame refuses it
// without a chip and while a run is active, checks the programmer, runs it.
int g_toolRuns = 0;
void CountingTool(Session& s) {
  ++g_toolRuns;
  hw::PowerUp(s.hw);
  throw std::runtime_error("the routine failed");
}

TEST(FamilySeams, ToolsRunInTheCommandFrame) {
  Family fake;
  fake.name = "frame test";
  fake.rows = {{{DeviceType::Intel16EpromAdapter}, {}}};
  fake.tools = {{"probe-tool", "Narzędzie", {DeviceType::Intel16EpromAdapter}, &CountingTool, true, true}};
  RegisterFamily(fake);

  test::BoardFixture f;
  f.s.profile.DeviceType = DeviceType::Intel16EpromAdapter;
  ASSERT_EQ(ToolsFor(f.s).size(), 1u);
  const Tool* tool = FindTool(f.s, "probe-tool");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(FindTool(f.s, "no-such-tool"), nullptr);

  g_toolRuns = 0;
  EXPECT_EQ(RunTool(f.s, *tool), CommandResult::Refused) << "no chip selected";
  EXPECT_EQ(f.ui.Last().text, kNoChipText);

  f.s.buf.DeviceSize = f.s.buf.FullDeviceSize = 0x100;
  f.s.OperationRunning = true;
  EXPECT_EQ(RunTool(f.s, *tool), CommandResult::Busy);
  f.s.OperationRunning = false;
  EXPECT_EQ(g_toolRuns, 0);

  // The routine throws with the supply on: the frame's ending powers down
  // and clears the running state.
  EXPECT_THROW(RunTool(f.s, *tool), std::runtime_error);
  EXPECT_EQ(g_toolRuns, 1);
  EXPECT_TRUE(f.ui.Saw("Programator OK   ")) << "the programmer check ran first";
  EXPECT_TRUE(f.board->PoweredDown());
  EXPECT_FALSE(f.s.OperationRunning);

  f.board->SetUnplugged(true);
  EXPECT_EQ(RunTool(f.s, *tool), CommandResult::NoProgrammer);
  EXPECT_EQ(g_toolRuns, 1);
}

TEST(FamilySeams, LeafOfAFamilyNotBuiltSaysSo) {
  test::BoardFixture f;
  const Catalogue& c = Catalogue::Get();
  const int unbuilt = test::FirstUnbuiltLeaf();
  if (unbuilt < 0) GTEST_SKIP() << "every family is built";
  ASSERT_TRUE(ChooseLeaf(f.s, LeafFixture::Find("27C256")));
  EXPECT_FALSE(ChooseLeaf(f.s, unbuilt));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_NE(f.ui.Last().text.find(c.Path(unbuilt)), std::string::npos) << f.ui.Last().text;
  EXPECT_EQ(f.s.controls.edDevice, "27C256") << "the previous chip stays";
}

TEST(FamilySeams, QuestionsAndFilesPerCommand) {
  test::BoardFixture f;
  ASSERT_TRUE(ChooseLeaf(f.s, LeafFixture::Find("27C256")));
  EXPECT_TRUE(CommandNeedsFile(f.s, Command::Program));
  EXPECT_TRUE(CommandNeedsFile(f.s, Command::Verify));
  EXPECT_FALSE(CommandNeedsFile(f.s, Command::Blank));
  EXPECT_TRUE(CommandQuestions(f.s, Command::Program).empty());
  f.s.buf.BufferOffset = 0x100;
  const auto q = CommandQuestions(f.s, Command::Program);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(q[0].exact);
  EXPECT_EQ(q[0].text, ConfirmOffsetText(0x100));
  EXPECT_TRUE(CommandQuestions(f.s, Command::Blank).empty());
}

}  // namespace
}  // namespace tilvar
