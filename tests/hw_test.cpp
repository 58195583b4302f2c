// Port, timing and bus primitives, checked register write by register write.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>

#include "tests/support/language.h"
#include "core/report.h"
#include "hw/bus.h"
#include "hw/clock.h"
#include "i18n/tr.h"
#include "sim/models/sram.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

using hw::Reg;
using test::BoardFixture;

// Data-register writes of the trace, from index `from`.
std::vector<uint8_t> DataWrites(const sim::Board& b, size_t from = 0) {
  std::vector<uint8_t> out;
  for (size_t i = from; i < b.Trace().size(); ++i) {
    const auto& e = b.Trace()[i];
    if (!e.read && e.reg == Reg::Data) out.push_back(e.value);
  }
  return out;
}

// The bits a sequence of data writes clocked in (data bit 1 at each rising edge of bit 0).
std::vector<int> ClockedBits(const std::vector<uint8_t>& writes) {
  std::vector<int> bits;
  uint8_t prev = 0;
  for (uint8_t w : writes) {
    if (!(prev & 1) && (w & 1)) bits.push_back((w >> 1) & 1);
    prev = w;
  }
  return bits;
}

TEST(ShiftAddress, SendsAddressBitsPlusOneFromTheTopBit) {
  struct Case {
    int32_t bits;
    uint32_t address;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {12, 0x1001, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {12, 0xFFFFF001, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},  // bits above the top bit ignored
      {0, 0xFFFFFFFF, {1}},
      {-1, 0xFFFFFFFF, {}},   // chip size 1: nothing shifted
      {-2, 0xFFFFFFFF, {}},   // chip size 0
  };
  for (const Case& c : cases) {
    BoardFixture f;
    f.s.hw.AddressBits = c.bits;
    f.s.hw.AddressTopBit = 1u << (static_cast<uint32_t>(c.bits) & 31);
    f.board->EnableTrace(true);
    hw::ShiftAddress(f.s.hw, c.address);
    const auto writes = DataWrites(*f.board);
    EXPECT_EQ(ClockedBits(writes), c.expected) << "AddressBits " << c.bits;
    EXPECT_EQ(writes.size(), 3 * c.expected.size() + 1);
    EXPECT_EQ(writes.back() & 0x03, 0) << "ends with serial data and clock low";
    EXPECT_EQ(f.board->Trace().front().reg, Reg::Control) << "serial mode first";
  }
}

TEST(ShiftAddress, SameWritesWithBitsAboveTheTopBitCleared) {
  BoardFixture a, b;
  for (auto* f : {&a, &b}) {
    f->s.hw.AddressBits = 12;
    f->s.hw.AddressTopBit = 0x1000;
    f->board->EnableTrace(true);
  }
  hw::ShiftAddress(a.s.hw, 0x0ABC);
  hw::ShiftAddress(b.s.hw, 0xFFFFEABC);
  EXPECT_EQ(DataWrites(*a.board), DataWrites(*b.board));
}

TEST(ReadDataByte, InvertsStatusBit6MostSignificantFirst) {
  BoardFixture f;
  f.board->SetUnplugged(true, 0x00);  // S6 reads 0 every time
  EXPECT_EQ(hw::ReadDataByte(f.s.hw), 0xFF);
  f.board->SetUnplugged(true, 0x40);
  EXPECT_EQ(hw::ReadDataByte(f.s.hw), 0x00);
}

TEST(PowerDown, ClocksTwentyFourZerosAndLeavesTheIdleState) {
  BoardFixture f;
  f.s.hw.AddressBits = 3;
  f.s.hw.AddressTopBit = 8;
  hw::PowerUp(f.s.hw);
  hw::ShiftAddress(f.s.hw, 0xF);
  EXPECT_EQ(f.board->AddressRegister(), 0xFu);
  f.board->EnableTrace(true);
  hw::PowerDown(f.s.hw);
  const auto bits = ClockedBits(DataWrites(*f.board));
  EXPECT_EQ(bits, std::vector<int>(24, 0));
  EXPECT_EQ(f.board->AddressRegister(), 0u);
  EXPECT_EQ(f.s.hw.port.ControlShadow & 0x0F, 0x09);  // C0 and C3 set, C1 and C2 clear
  EXPECT_EQ(f.s.hw.port.DataShadow & 0x07, 0x04);
  EXPECT_TRUE(f.board->PoweredDown());
  EXPECT_EQ(f.board->Trace().back().reg, Reg::Control);
  EXPECT_TRUE(f.board->Trace().back().value & 0x08) << "strobe line set last";
}

TEST(PowerUp, SwitchesTheSupplyLastAndSettles) {
  BoardFixture f;
  f.board->EnableTrace(true);
  hw::PowerUp(f.s.hw);
  EXPECT_EQ(f.s.hw.port.ControlShadow & 0x0F, 0x05);
  EXPECT_EQ(f.s.hw.port.DataShadow & 0x07, 0x04);
  const auto& t = f.board->Trace();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back().reg, Reg::Control);
  EXPECT_EQ(t.back().value & 0x04, 0x04);
  EXPECT_GE(f.clock.Ticks() - t.back().time, 90000);
}

TEST(RemapAddress, MovesA14AndA15) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0x4000, 0xC000}, {0x8000, 0x40000}, {0x40000, 0}, {0x3FFF, 0x3FFF}, {0x100000, 0}};
  for (auto [in, out] : cases) EXPECT_EQ(hw::RemapAddress(in), out) << std::hex << in;
}

TEST(UpdateAddressBits, FollowsTheChipSizeUnlessFixed) {
  hw::Programmer p;
  hw::UpdateAddressBits(p, 2048);
  EXPECT_EQ(p.AddressBits, 10);
  EXPECT_EQ(p.AddressTopBit, 0x400u);
  hw::UpdateAddressBits(p, 0x10000);
  EXPECT_EQ(p.AddressBits, 15);
  EXPECT_EQ(p.AddressTopBit, 0x8000u);
  p.AddressBitsFixed = true;
  p.AddressBits = 18;
  hw::UpdateAddressBits(p, 2048);
  EXPECT_EQ(p.AddressBits, 18);
  EXPECT_EQ(p.AddressTopBit, 0x40000u);
  p.AddressBitsFixed = false;
  hw::UpdateAddressBits(p, 0);
  EXPECT_EQ(p.AddressBits, -2);
}

TEST(Timing, DeadlineAndReadouts) {
  EXPECT_EQ(hw::DelayDeadline(0, 1000, 10'000'000), 8381);
  EXPECT_EQ(hw::DelayDeadline(500, 1000, 10'000'000), 8881);
  EXPECT_EQ(hw::TimingText(140), " 140.0 uS");
  EXPECT_EQ(hw::TimingText(999), " 999.0 uS");
  EXPECT_EQ(hw::TimingText(1000), " 1.0 mS");
  EXPECT_EQ(hw::RcTimeText(100), " 100.0 uS");
  EXPECT_EQ(hw::RcTimeText(1000), " 1.0 mS");
  EXPECT_EQ(hw::RerangeTrack(6000).maximum, 50000);
  EXPECT_EQ(hw::RerangeTrack(140).maximum, 1400);
  EXPECT_EQ(hw::RerangeTrack(140).frequency, 70);
}

TEST(Timing, ZeroOrNegativeDelayReturnsAtOnce) {
  hw::VirtualClock v;
  v.DelayTicks(0);
  v.DelayTicks(-5);
  EXPECT_EQ(v.Ticks(), 0);
  v.DelayTicks(7);
  EXPECT_EQ(v.Ticks(), 7);
  hw::RealClock r;
  r.DelayTicks(-1);
  const int64_t t0 = r.Counter();
  r.DelayTicks(10);
  EXPECT_GE(r.Counter() - t0, hw::DelayDeadline(0, 10, r.Frequency()));
}

TEST(Port, ChangeKeepsShadowsAndSetsAddresses) {
  hw::Port port;
  port.DataShadow = 0x5A;
  port.ControlShadow = 0x0B;
  port.cbPortChange(1);
  EXPECT_EQ(port.DataPort, 0x278u);
  EXPECT_EQ(port.StatusPort, 0x279u);
  EXPECT_EQ(port.ControlPort, 0x27Au);
  port.cbPortChange(2);
  EXPECT_EQ(port.DataPort, 0x3BCu);
  EXPECT_EQ(port.StatusPort, 0x3BDu);
  EXPECT_EQ(port.ControlPort, 0x3BEu);
  port.cbPortChange(7);
  EXPECT_EQ(port.DataPort, 0x3BCu);
  EXPECT_EQ(port.DataShadow, 0x5A);
  EXPECT_EQ(port.ControlShadow, 0x0B);
}

TEST(Port, MissingDeviceFallsBackToNullWithAReason) {
  test::InLanguage english(Language::English);  // the texts below are the English ones
  auto r = hw::OpenPpdev("/dev/parport-does-not-exist");
  EXPECT_FALSE(r.active);
  ASSERT_TRUE(r.backend);
  EXPECT_NE(r.reason.find(E(": no such device (no parallel port, or the ppdev and parport_pc modules are not loaded)")),
            std::string::npos);
  EXPECT_FALSE(r.backend->ActiveHW());
  r.backend->Write(Reg::Data, 1);
  EXPECT_EQ(r.backend->Read(Reg::Status), 0xFF);
  auto lpt = hw::OpenLpt(0);  // no parallel port on a test machine
  if (!lpt.active) {
    EXPECT_FALSE(lpt.reason.empty());
  }
}

TEST(Board, AddressShiftedInIsTheAddressTheChipSees) {
  BoardFixture f;
  f.s.hw.AddressBits = 18;
  f.s.hw.AddressTopBit = 1u << 18;
  hw::PowerUp(f.s.hw);
  for (uint32_t a : {0x00000u, 0x2AAAAu, 0x55555u, 0x7FFFFu, 0x12345u}) {
    hw::ShiftAddress(f.s.hw, a);
    EXPECT_EQ(f.board->AddressRegister() & 0x7FFFF, a);
  }
  hw::PowerDown(f.s.hw);
}

TEST(Board, ByteWrittenInBusModeWithAStrobeReadsBack) {
  BoardFixture f;
  f.Fit(std::make_unique<sim::SramModel>(0x2000));
  hw::UpdateAddressBits(f.s.hw, 0x2000);
  hw::PowerUp(f.s.hw);
  const std::pair<uint32_t, uint8_t> bytes[] = {{0x0000, 0x00}, {0x0001, 0xFF}, {0x1234 & 0x1FFF, 0x5A}, {0x1FFF, 0xA5}};
  for (auto [a, v] : bytes) {
    hw::ShiftAddress(f.s.hw, a);
    hw::WriteDataByte(f.s.hw, v, 0);
    hw::StrobePulse(f.s.hw, 1);
  }
  for (auto [a, v] : bytes) {
    hw::ShiftAddress(f.s.hw, a);
    EXPECT_EQ(hw::ReadDataByte(f.s.hw), v) << std::hex << a;
  }
  hw::PowerDown(f.s.hw);
  EXPECT_TRUE(f.board->PoweredDown());
  EXPECT_TRUE(f.board->Violations().empty());
}

TEST(Board, EmptySocketReadsFFAndNotesIt) {
  BoardFixture f;
  hw::PowerUp(f.s.hw);
  hw::ShiftAddress(f.s.hw, 0);
  EXPECT_EQ(hw::ReadDataByte(f.s.hw), 0xFF);
  EXPECT_EQ(f.board->FloatingLoads(), 1);
  hw::PowerDown(f.s.hw);
}

TEST(Board, ChipContentsPersistInAnImageFile) {
  const std::string path = ::testing::TempDir() + "/tilvar-board-image.bin";
  std::remove(path.c_str());
  {
    BoardFixture f;
    f.board->Fit(std::make_unique<sim::SramModel>(16), path);
    auto c = f.board->Chip()->Contents();
    for (size_t i = 0; i < c.size(); ++i) c[i] = static_cast<uint8_t>(0xA0 + i);
    f.board->Remove();  // written here
  }
  BoardFixture f;
  f.board->Fit(std::make_unique<sim::SramModel>(16), path);
  auto c = f.board->Chip()->Contents();
  EXPECT_EQ(c[0], 0xA0);
  EXPECT_EQ(c[15], 0xAF);
  std::remove(path.c_str());
}

// One image, one run: a second board waits, then leaves its socket empty
// rather than let two runs overwrite each other; an image of another size is
// never fitted (nor grown or cut).
TEST(Board, AnImageHeldOrOfAnotherSizeIsRefusedUntouched) {
  test::InLanguage english(Language::English);
  const std::string path = ::testing::TempDir() + "/tilvar-board-shared.bin";
  std::remove(path.c_str());
  BoardFixture first;
  EXPECT_TRUE(first.board->Fit(std::make_unique<sim::SramModel>(16), path));
  first.board->Chip()->Contents()[0] = 0x5A;
  {
    BoardFixture second;
    EXPECT_FALSE(second.board->Fit(std::make_unique<sim::SramModel>(16), path));
    EXPECT_EQ(second.board->Chip(), nullptr);
    EXPECT_NE(second.board->ImageError().find("in use by another run"), std::string::npos)
        << second.board->ImageError();
  }
  first.board->Remove();
  {
    BoardFixture other;
    EXPECT_FALSE(other.board->Fit(std::make_unique<sim::SramModel>(32), path));
    EXPECT_EQ(other.board->Chip(), nullptr);
    EXPECT_NE(other.board->ImageError().find("holds 16 bytes, not the 32"), std::string::npos)
        << other.board->ImageError();
  }
  std::error_code ec;
  EXPECT_EQ(std::filesystem::file_size(path, ec), 16u);
  BoardFixture again;  // the first run's bytes, and the image free again
  EXPECT_TRUE(again.board->Fit(std::make_unique<sim::SramModel>(16), path));
  EXPECT_EQ(again.board->Chip()->Contents()[0], 0x5A);
  again.board->Remove();
  std::remove(path.c_str());
}

TEST(Board, WiringRoutesRegisterBitsToChipPins) {
  // A chip whose A14 hangs on register bit 15, as behind the address remap.
  BoardFixture f;
  f.Fit(std::make_unique<sim::SramModel>(0x8000, sim::AddressWiring::Identity(14).Route(14, 15)));
  f.s.hw.AddressBits = 15;
  f.s.hw.AddressTopBit = 0x8000;
  hw::PowerUp(f.s.hw);
  hw::ShiftAddress(f.s.hw, hw::RemapAddress(0x4000));
  hw::WriteDataByte(f.s.hw, 0x77, 0);
  hw::StrobePulse(f.s.hw, 1);
  EXPECT_EQ(f.board->Chip()->Contents()[0x4000], 0x77);
  hw::PowerDown(f.s.hw);
}

TEST(CheckProgrammer, AnswersOnTheBoardAndFailsUnplugged) {
  {
    BoardFixture f;
    EXPECT_EQ(CheckProgrammer(f.s), 0);
    EXPECT_EQ(f.ui.Last().text, "Programator OK   ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_TRUE(f.board->PoweredDown());
    EXPECT_EQ(f.s.hw.port.ControlShadow & 0x02, 0);
  }
  for (uint8_t constant : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0x7F}}) {
    BoardFixture f;
    f.board->SetUnplugged(true, constant);
    EXPECT_EQ(CheckProgrammer(f.s), 1);
    EXPECT_EQ(f.ui.Last().text, "Błąd programatora: Sprawdź kabel-zasilanie");
    EXPECT_EQ(f.ui.Last().kind, kError);
  }
  {
    // No port at all: the null backend never answers, never hangs.
    hw::VirtualClock clock;
    test::RecordingUi ui;
    Session s(clock, ui);
    EXPECT_EQ(CheckProgrammer(s), 1);
  }
}

TEST(TestPage, DrivesAddressDataAndControlLines) {
  BoardFixture f;
  f.Fit(std::make_unique<sim::SramModel>(0x80000));
  hw::PowerDown(f.s.hw);  // as at start-up
  hw::TestPage page;
  page.address = 0x2AAAA;
  page.data = 0x55;
  page.oe = true;
  page.vcc = true;
  page.vpp = true;
  auto out = hw::ApplyTestPage(f.s.hw, page);
  EXPECT_EQ(f.board->AddressRegister() & 0x7FFFF, 0x2AAAAu);
  EXPECT_EQ(f.board->Lines().data, 0x55);
  EXPECT_TRUE(f.board->SupplyOn());
  EXPECT_TRUE(f.board->VppOn());
  EXPECT_TRUE(out.driving);
  EXPECT_EQ(out.data, 0x55);
  page.vpp = false;
  page.oe = false;
  out = hw::ApplyTestPage(f.s.hw, page);
  EXPECT_FALSE(out.driving);
  EXPECT_EQ(out.data, 0x00);  // the RAM's power-up contents at 0x2AAAA
  EXPECT_FALSE(f.board->VppOn());
  hw::PowerDown(f.s.hw);
}

}  // namespace
}  // namespace tilvar
