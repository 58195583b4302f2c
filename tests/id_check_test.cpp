// The electronic-ID check before a write: each family it covers reads its own
// chip's ID as the record gives it, at no programming voltage its own program
// run would not raise, and tells another chip or an empty socket from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/commands.h"
#include "core/handlers.h"
#include "core/id_check.h"
#include "core/selection.h"
#include "core/session.h"
#include "hw/bus.h"
#include "sim/board.h"
#include "sim/factory.h"
#include "support/leaves.h"
#include "support/recording_ui.h"

namespace tilvar {
namespace {

const Catalogue& C() { return Catalogue::Get(); }

// The board behind a backend that notes whether the programming voltage was
// ever on, access by access.
class VppWatch final : public hw::PortBackend {
 public:
  explicit VppWatch(std::unique_ptr<sim::Board> board) : board_(std::move(board)) {}
  void Write(hw::Reg reg, uint8_t value) override {
    board_->Write(reg, value);
    vppSeen = vppSeen || board_->VppOn();
  }
  uint8_t Read(hw::Reg reg) override { return board_->Read(reg); }
  bool ActiveHW() const override { return true; }
  std::string Describe() const override { return board_->Describe(); }
  sim::Board& board() { return *board_; }
  bool vppSeen = false;

 private:
  std::unique_ptr<sim::Board> board_;
};

struct Watched {
  hw::VirtualClock clock;
  test::RecordingUi ui;
  Session s{clock, ui};
  VppWatch* watch = nullptr;

  // The leaf selected, the socket holding `socket` (the selected chip's
  // model when empty, kEmptySocket for none).
  Watched(int leaf, std::string_view socket = {}) {
    auto board = std::make_unique<VppWatch>(std::make_unique<sim::Board>(clock));
    watch = board.get();
    s.hw.port.SetBackend(std::move(board));
    ui.cancelFlag = &s.CancelRequested;
    hw::PowerDown(s.hw);
    ChooseLeaf(s, leaf, true);
    auto chip = sim::MakeSocketChip(s.record ? s.record->virtualChip : "", {socket});
    if (chip) watch->board().Fit(std::move(chip));
    watch->vppSeen = false;
  }
};

std::vector<int> CheckableLeaves() {
  std::vector<int> out;
  hw::VirtualClock clock;
  test::RecordingUi ui;
  for (size_t i = 0; i < C().Entries().size(); ++i) {
    const MenuEntry& e = C().Entries()[i];
    const int index = static_cast<int>(i);
    if (!e.IsLeaf() || e.Inert() || !e.record || !HandlerFunction(e.handler)) continue;
    if (!C().Reachable(index) && !C().Hidden(index)) continue;
    Session s(clock, ui);
    if (ChooseLeaf(s, index, true) && IdCheckable(s)) out.push_back(index);
  }
  return out;
}

class CheckableLeaf : public ::testing::TestWithParam<int> {};

TEST_P(CheckableLeaf, ReadsItsOwnIdAtNoVoltageItsProgramRunLacks) {
  Watched f(GetParam());
  const IdAnswer a = ReadChipId(f.s);
  const bool idVpp = f.watch->vppSeen;
  EXPECT_TRUE(a.read);
  EXPECT_TRUE(f.s.record->id.Matches(a.maker, a.device)) << std::hex << a.maker << " " << a.device;
  EXPECT_FALSE(a.Empty());
  EXPECT_TRUE(f.watch->board().PoweredDown());
  // What detect probes on a chip of unknown kind raises nothing at all.
  EXPECT_TRUE(!IdReadAt5V(f.s) || !idVpp) << "a 5 V ID read raised a programming voltage";

  // One byte programmed: the voltages the chip meets in its own run.
  f.watch->vppSeen = false;
  f.s.buf[0] = 0x00;
  f.s.buf.DataLength = 1;
  RunCommand(f.s, Command::Program);
  EXPECT_TRUE(!idVpp || f.watch->vppSeen) << "the ID read raises a programming voltage the program run does not";
}

INSTANTIATE_TEST_SUITE_P(Menu, CheckableLeaf, ::testing::ValuesIn(CheckableLeaves()), test::LeafTestName);

// The EPROMs' signature needs 12 V on A9, which their program run never
// applies; the serial EEPROMs have none: their runs are not preceded by an ID read.
TEST(IdCheck, CoversOnlyFamiliesWithASafeIdRead) {
  const struct {
    const char* leaf;
    bool checkable;
  } kCases[] = {{"29F010", true},       {"AT29C010      (128)", true}, {"AT90S8515   DIP40", true},
                {"AT89C51       (4KB)", true}, {"27C256", false},     {"24C02", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.leaf);
    hw::VirtualClock clock;
    test::RecordingUi ui;
    Session s(clock, ui);
    EXPECT_TRUE(ChooseLeaf(s, C().Find(c.leaf).index, true));
    EXPECT_EQ(IdCheckable(s), c.checkable);
  }
}

// Another chip in the socket answers its own ID, named by the catalogue;
// an empty socket answers nothing a chip would.
TEST(IdCheck, TellsAnotherChipAndAnEmptySocketFromTheSelectedOne) {
  const struct {
    const char* selected;
    const char* socket;  // a leaf whose chip sits in the socket; nullptr: none
    const char* found;   // a leaf the answer names; nullptr: an empty socket
  } kCases[] = {{"29F010", "29F040", "29F040"},
                {"29F010", nullptr, nullptr},
                {"AT90S8515   DIP40", "AT90S2313   DIP20", "AT90S2313   DIP20"},
                {"AT90S8515   DIP40", nullptr, nullptr},
                {"AT89C51       (4KB)", "AT89C52       (8KB)", "AT89C52       (8KB)"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.selected) + " with " + (c.socket ? c.socket : "none"));
    const int socketLeaf = c.socket ? C().Find(c.socket).index : -1;
    const std::string model = socketLeaf >= 0 ? std::string(C().At(socketLeaf).record->virtualChip) : "none";
    Watched f(C().Find(c.selected).index, model);
    const IdAnswer a = ReadChipId(f.s);
    EXPECT_FALSE(f.s.record->id.Matches(a.maker, a.device));
    EXPECT_EQ(a.Empty(), c.found == nullptr) << std::hex << a.maker << " " << a.device;
    if (c.found) {
      const std::vector<int> named = LeavesAnswering(C(), a.maker, a.device);
      EXPECT_NE(std::find(named.begin(), named.end(), C().Find(c.found).index), named.end());
    }
    EXPECT_TRUE(f.watch->board().PoweredDown());
  }
}

}  // namespace
}  // namespace tilvar
