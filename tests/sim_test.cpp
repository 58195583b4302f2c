// The virtual board as a judge: its safety rules through the families'
// wiring profiles, the stray address clock, the preemption knob, the family
// list, and the data-sheet timing the chip models check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chips/eprom/eprom.h"
#include "chips/jedec/jedec.h"
#include "chips/i2c/i2c.h"
#include "core/commands.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/i2c_eeprom.h"
#include "sim/models/jedec_flash.h"
#include "sim/models/uv_eprom.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

using hw::kC0;
using hw::kC1;
using hw::kC2;
using hw::kC3;
using sim::LineRole;

// A chip that only has a wiring profile, and remembers its power edges.
struct WiredChip : sim::ChipModel {
  explicit WiredChip(sim::ControlWiring w) : wiring(w) {}
  void PowerOn(const sim::BoardLines& l, int64_t) override { powerOnLines.push_back(l); }
  void Lines(const sim::BoardLines&, int64_t) override {}
  std::string Name() const override { return "wired"; }
  sim::ControlWiring Wiring() const override { return wiring; }
  sim::ControlWiring wiring;
  std::vector<sim::BoardLines> powerOnLines;
};

void Control(Session& s, uint8_t value) {
  s.hw.port.ControlShadow = value;
  s.hw.port.WriteControl();
}

// The rules read the lines through the fitted chip's profile: families that
// use control bits 0 and 3 for something else (a chip select, a clock, nothing
// at all) raise no alarm, and a real fault still does.
TEST(BoardRules, SafetyRulesReadTheFamilysWiring) {
  struct Case {
    const char* what;
    sim::ControlWiring wiring;
    std::vector<uint8_t> controls;  // written in order from the idle levels
    const char* violation;          // nullptr: none
  };
  const sim::ControlWiring eprom;  // C0 Vpp, C2 supply, C3 strobe
  const sim::ControlWiring boot{LineRole::Reset12V, LineRole::Supply, LineRole::Strobe};
  const sim::ControlWiring microwire{LineRole::None, LineRole::Supply, LineRole::ChipSelect};
  const sim::ControlWiring hub{LineRole::None, LineRole::Supply, LineRole::Clock};
  const sim::ControlWiring pic{LineRole::Vpp, LineRole::Supply, LineRole::None};
  const sim::ControlWiring hubRc{LineRole::ChipSelect, LineRole::RowColumn, LineRole::Strobe};
  const Case cases[] = {
      {"Vpp before the supply, serial mode", eprom, {0x00, 0x04}, "programming voltage without supply"},
      {"Vpp before the supply, bus mode", eprom, {0x03, 0x02, 0x06}, "programming voltage without supply"},
      {"supply first, then Vpp", eprom, {0x05, 0x04, 0x05, 0x01}, nullptr},
      {"strobe pulse without supply", eprom, {0x03, 0x0B, 0x03}, "strobe pulse without supply"},
      {"12 V on RESET before the supply", boot, {0x00, 0x04}, "12 V on RESET without supply"},
      {"Microwire: C0 unused, CS from C3", microwire, {0x00, 0x02, 0x0A, 0x02}, nullptr},
      {"firmware hub: C3 a clock", hub, {0x03, 0x0B, 0x03, 0x0B}, nullptr},
      {"PIC: MCLR at Vpp before VDD", pic, {0x01, 0x00, 0x04}, "programming voltage without supply"},
      {"PIC: VDD, then MCLR at Vpp", pic, {0x05, 0x04, 0x05, 0x01}, nullptr},
      {"firmware hub: R/C low with IC selected", hubRc, {0x05, 0x04, 0x00, 0x04, 0x06}, nullptr},
      {"firmware hub: write strobe with R/C high", hubRc, {0x06, 0x0E, 0x06}, nullptr},
      {"firmware hub: write strobe with R/C low", hubRc, {0x06, 0x02, 0x0A, 0x02}, "strobe pulse without supply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::BoardFixture f;
    f.Fit(std::make_unique<WiredChip>(c.wiring));
    for (uint8_t v : c.controls) Control(f.s, v);
    const auto violations = f.TakeViolations();
    if (c.violation) {
      EXPECT_EQ(violations.size(), 1u);
      EXPECT_TRUE(f.Mentions(violations, c.violation));
    } else {
      EXPECT_TRUE(violations.empty());
    }
  }
}

// The power edges follow the profile's supply line and hand the chip the
// lines as they are, so it can tell 12 V on RESET at power-on.
TEST(BoardRules, PowerEdgesCarryTheLines) {
  test::BoardFixture f;
  auto chip = std::make_unique<WiredChip>(sim::ControlWiring{});
  WiredChip* wired = chip.get();
  f.Fit(std::move(chip));
  Control(f.s, 0x01);
  Control(f.s, 0x05);  // supply on
  Control(f.s, 0x04);  // then Vpp
  Control(f.s, 0x01);
  ASSERT_EQ(wired->powerOnLines.size(), 1u);
  EXPECT_EQ(wired->powerOnLines[0].control, 0x05);
  EXPECT_TRUE(wired->powerOnLines[0].supply());
  EXPECT_FALSE(wired->powerOnLines[0].aux());
}

// The shadows start at the idle levels, so the first register write of a
// process composes no programming voltage; composed from zeros it would be
// Vpp on with the supply off, which the board flags in serial mode as well.
TEST(BoardRules, FirstWriteOfAProcessPutsNoVoltageOn) {
  for (bool zeroShadow : {false, true}) {
    SCOPED_TRACE(zeroShadow ? "shadows from zero" : "shadows from the idle levels");
    test::BoardFixture f;
    if (zeroShadow) f.s.hw.port.ControlShadow = 0;
    hw::ShiftAddress(f.s.hw, 0);  // serial mode, the first write
    EXPECT_EQ(f.board->VppOn(), zeroShadow);
    const auto violations = f.TakeViolations();
    EXPECT_EQ(f.Mentions(violations, "programming voltage without supply"), zeroShadow);
    hw::PowerDown(f.s.hw);
  }
}

// Leaving bus mode with data bit 0 set clocks the address register once: a
// byte read back before the address is shifted in again comes from elsewhere.
TEST(BoardRules, StrayAddressClockBeforeAReadBackIsAViolation) {
  struct Case {
    const char* what;
    uint8_t onTheBus;
    bool zeroFirst;     // 0 written to the data register before leaving bus mode
    bool shiftAgain;    // the address shifted in full before the read
    bool violation;
  };
  const Case cases[] = {
      {"odd byte left on the bus", 0x4F, false, false, true},
      {"even byte left on the bus", 0x4E, false, false, false},
      {"0 written first", 0x4F, true, false, false},
      {"address shifted again", 0x4F, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::BoardFixture f;
    M27C_Click(f.s, test::ItemOf(Handler::M27C, 205));
    f.Fit(sim::MakeUvEprom("27C512"));
    hw::PowerUp(f.s.hw);
    hw::ShiftAddress(f.s.hw, 0x1234);
    hw::WriteDataByte(f.s.hw, c.onTheBus, 0);
    if (c.zeroFirst) f.s.hw.port.PortWrite(f.s.hw.port.DataPort, 0);
    hw::SetControl(f.s.hw, kC1, false);
    if (c.shiftAgain) hw::ShiftAddress(f.s.hw, 0x1234);
    hw::SetControl(f.s.hw, kC3, true);
    hw::ReadDataByte(f.s.hw);
    hw::PowerDown(f.s.hw);
    EXPECT_EQ(f.board->AddressRegister(), 0u);
    const auto violations = f.TakeViolations();
    EXPECT_EQ(f.Mentions(violations, "address register clocked by leaving bus mode"), c.violation);
  }
}

TEST(BoardRules, PreemptionJumpsTheClockBeforeTheChosenAccess) {
  test::BoardFixture f;
  const uint64_t next = f.board->Accesses() + 1;
  f.board->PreemptAtAccess(next + 2, 5000);
  const int64_t t0 = f.board->Now();
  f.s.hw.port.WriteData();
  f.s.hw.port.WriteData();
  EXPECT_EQ(f.board->Now(), t0 + 2);
  f.s.hw.port.WriteData();  // the third access lands 5000 ticks late
  EXPECT_EQ(f.board->Now(), t0 + 3 + 5000);
  EXPECT_TRUE(f.board->PreemptionDone());
  f.board->PreemptAtTime(f.board->Now() + 10, 700);
  for (int i = 0; i < 20; ++i) f.s.hw.port.WriteData();
  EXPECT_EQ(f.board->Now(), t0 + 3 + 5000 + 20 + 700);
}

// One list names the families: each name finds its own family's model, of
// that name, and a name no data sheet has finds none.
TEST(VirtualChips, EveryNameFindsItsOwnModelOnly) {
  struct Case {
    const char* name;
    bool model;
  };
  const Case cases[] = {
      {"27C256", true},   {"2716", true},     {"W27E256", true}, {"CAT28C64B", true}, {"DS1220", true},
      {"29F040", true},   {"EN29F040", true}, {"85C82", true},   {"X24C01", true},    {"25x640", true},
      {"CAT64LC10", true}, {"none", false},   {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chip = sim::MakeVirtualChip(c.name);
    EXPECT_EQ(chip != nullptr, c.model);
    if (chip) {
      EXPECT_EQ(chip->Name(), c.name);
    }
  }
}

// The flash families whose models go by name: a leaf's record names its
// chip, and the model of that name is fitted, whichever leaves share a Tag.
TEST(VirtualChips, FlashLeavesFitTheChipTheirRecordNames) {
  struct Case {
    const char* leaf;
    const char* name;
  };
  const Case cases[] = {
      {"29F040", "29F040"},
      {"AT49F002 (N)T", "AT49F002(N)T"},
      {"AT29C010      (128)", "AT29C010A"},
      {"ASD  AE29F1008  (128)", "AE29F1008"},
      {"W29EE011/C010   (128)", "W29EE011"},
      {"W29EE012            (128)", "W29EE012"},
      {"SST PH29EE010   (128)", "SST29EE010"},
      {"EN29F040", "EN29F040"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    const MenuItem item = test::ItemOf(c.leaf);
    auto chip = item.record ? sim::MakeVirtualChip(item.record->virtualChip) : nullptr;
    EXPECT_NE(chip, nullptr);
    if (chip) {
      EXPECT_EQ(chip->Name(), c.name);
    }
  }
  EXPECT_EQ(sim::MakeVirtualChip("no such chip"), nullptr);
}

// A model derived from a family's and sized as no power of two (the 0x60000
// firmware-hub parts): addresses wrap at the size, not at a bit mask.
TEST(VirtualChips, ModelsDeriveAndTakeAnySize) {
  struct CountingFlash : sim::JedecFlashModel {
    using JedecFlashModel::JedecFlashModel;
    int Bus(const sim::BoardLines& l, int64_t now) override {
      ++reads;
      return JedecFlashModel::Bus(l, now);
    }
    int reads = 0;
  };
  test::BoardFixture f;
  M29F_Click(f.s, test::ItemOf("29F040"));
  auto config = *sim::JedecChipConfig("29F040");
  config.size = 0x60000;
  config.sectors = {0x00000, 0x20000, 0x40000};
  auto m = std::make_unique<CountingFlash>(config);
  CountingFlash* chip = m.get();
  f.Fit(std::move(m));
  for (uint32_t i = 0; i < 16; ++i) f.s.buf[i] = static_cast<uint8_t>(0xA0 + i);
  f.s.buf.DataLength = 15;
  f.s.buf.BufferOffset = 0x5FFF8;  // the last 8 bytes, then on past the end
  f.ui.answers = {true};
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(chip->Contents().size(), 0x60000u);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(chip->Contents()[0x5FFFF], 0xA7);
  EXPECT_EQ(chip->Contents()[0x00000], 0xA8) << "past the end the address wraps to the start";
  EXPECT_EQ(chip->SectorForAddress(0x5FFFF), 2);
  EXPECT_GT(chip->reads, 0);
}

// ------------------------------------------------------------ UV EPROM timing

struct PulseFixture : test::BoardFixture {
  sim::UvEpromModel* chip = nullptr;
  explicit PulseFixture(int32_t type, int32_t tag) {
    hw::PowerDown(s.hw);
    const bool nmos = type == 13;
    (nmos ? M27_Click : M27C_Click)(s, test::ItemOf(nmos ? Handler::M27 : Handler::M27C, tag));
    auto m = sim::MakeUvEprom(s.record ? s.record->virtualChip : "");
    chip = m.get();
    Fit(std::move(m));
  }
  bool ActiveHigh() const { return chip->Part().pins == sim::EpromPins::ActiveHighPgm2716; }
  // One program pulse of `ticks` at Vpp with the board driving `data`;
  // setupTicks between the data and the pulse.
  void Pulse(uint32_t address, uint8_t data, int32_t ticks, int32_t setupTicks = 10, int changeAt = -1) {
    hw::PowerUp(s.hw);
    hw::SetControl(s.hw, kC3, ActiveHigh());  // the program pin idle
    hw::SetControl(s.hw, kC0, false);
    hw::DelayTicks(s.hw, 100);
    hw::ShiftAddress(s.hw, address);
    hw::WriteDataByte(s.hw, data, 10);
    hw::DelayTicks(s.hw, setupTicks);
    hw::SetControl(s.hw, kC3, !ActiveHigh());
    if (changeAt >= 0) {
      hw::DelayTicks(s.hw, changeAt);
      s.hw.port.PortWrite(s.hw.port.DataPort, static_cast<uint8_t>(data ^ 0x01));
      hw::DelayTicks(s.hw, ticks - changeAt - 2);
    } else {
      hw::DelayTicks(s.hw, ticks - 1);
    }
    hw::SetControl(s.hw, kC3, ActiveHigh());
    hw::DelayTicks(s.hw, 20);
    s.hw.port.PortWrite(s.hw.port.DataPort, 0);
    hw::SetControl(s.hw, kC0, true);
    hw::PowerDown(s.hw);
  }
};

// The program pulse against each method's tPW window (the pulse lasts the
// ticks given, including the write that ends it; a tick is 0.8381 us), and
// the set-up and the steadiness the sheets ask of the inputs.
TEST(EpromTiming, PulsesAndSetUpsOutsideTheSheetsAreViolations) {
  struct Case {
    const char* what;
    int32_t type, tag;
    int32_t ticks;
    int32_t setup;
    int changeAt;
    const char* violation;  // nullptr: none
  };
  const Case cases[] = {
      {"Quick-Pulse 100.6 us", 0, 204, 120, 10, -1, nullptr},
      {"Quick-Pulse 95.5 us", 0, 204, 114, 10, -1, nullptr},
      {"Quick-Pulse 94.7 us", 0, 204, 113, 10, -1, "tPW min"},
      {"Quick-Pulse 105.6 us", 0, 204, 126, 10, -1, "tPW max"},
      {"Quick-Pulse of the old 141 ticks", 0, 202, 141, 10, -1, "tPW max"},
      {"50 us part, 50.3 us", 0, 210, 60, 10, -1, nullptr},
      {"50 us part, 100.6 us", 0, 210, 120, 10, -1, "tPW max"},
      {"int_eligent 1.006 ms", 13, 103, 1201, 10, -1, nullptr},
      {"int_eligent 1.17 ms (a grown retry)", 13, 103, 1401, 10, -1, "tPW max"},
      {"2716 50.0 ms", 13, 101, 59661, 10, -1, nullptr},
      {"2716 41.9 ms (2 x 25000 ticks)", 13, 101, 50001, 10, -1, "tPW min"},
      {"data 0.84 us before the pulse", 0, 204, 120, 0, -1, "tDS min"},
      {"data changed mid-pulse", 0, 204, 120, 10, 30, "address or data changed during a program pulse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PulseFixture f(c.type, c.tag);
    f.chip->RecordPulses(true);
    f.Pulse(0x10, 0x00, c.ticks, c.setup, c.changeAt);
    EXPECT_EQ(f.chip->Pulses().size(), 1u);
    if (!f.chip->Pulses().empty()) {
      EXPECT_EQ(f.chip->Pulses()[0].width, c.ticks);
    }
    const auto violations = f.TakeViolations();
    if (c.violation) {
      EXPECT_TRUE(f.Mentions(violations, c.violation));
    } else {
      EXPECT_TRUE(violations.empty());
      // A typical cell takes the sheet's nominal pulse.
      if (c.ticks >= f.chip->CellTicks()) {
        EXPECT_EQ(f.chip->At(0x10), 0x00);
      }
    }
  }
}

// Program verify at Vpp as each pin arrangement's mode table has it: /E (C3
// cleared) high on the /CE-/PGM parts and the M87C256; a read at Vpp with /E
// low finds the outputs off. At Vcc every one reads with /E low.
TEST(EpromTiming, OutputsAtVppFollowThePartsModeTable) {
  struct Case {
    int32_t tag;
    bool vpp;
    bool strobe;   // C3 set: /E low
    bool drives;
  };
  const Case cases[] = {
      {204, true, false, true},  {204, true, true, false}, {204, false, true, true},
      {501, true, false, true},  {501, true, true, false},
      {202, true, false, true},  {202, true, true, false},  // 27C64: /PGM high to verify
      {205, true, false, false}, {205, false, true, true},   // 27C512: Vpp on /OE, no verify at Vpp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("Tag %d, %s, C3 %s", c.tag, c.vpp ? "Vpp" : "Vcc", c.strobe ? "set" : "clear"));
    PulseFixture f(0, c.tag);
    f.chip->Set(0x22, 0x5A);
    hw::PowerUp(f.s.hw);
    hw::SetControl(f.s.hw, kC0, !c.vpp);
    hw::ShiftAddress(f.s.hw, 0x22);  // the M87C256's latch follows the address at Vpp
    hw::SetControl(f.s.hw, kC3, c.strobe);
    const int floating = f.board->FloatingLoads();
    const uint8_t got = hw::ReadDataByte(f.s.hw);
    hw::SetControl(f.s.hw, kC0, true);
    hw::PowerDown(f.s.hw);
    EXPECT_EQ(f.board->FloatingLoads() == floating, c.drives);
    if (c.drives) {
      EXPECT_EQ(got, 0x5A);
    }
  }
}

// The host preempted while a program pulse is on: the pulse ends late, past
// the sheet's 105 us. The cell programs all the same and the run verifies, so
// the user is told "Zaprogramowano OK" - our busy-wait cannot see it; only the
// board's judge does.
TEST(EpromTiming, PreemptedPulseIsLongButTheUserSeesSuccess) {
  auto run = [](uint64_t preemptAt, std::vector<int64_t>& widths, std::vector<std::string>& violations,
                uint64_t& endOfThirdPulse) {
    PulseFixture f(0, 204);
    f.chip->RecordPulses(true);
    f.board->EnableTrace(true);
    const uint64_t base = f.board->Accesses();
    if (preemptAt) f.board->PreemptAtAccess(preemptAt, 2000);
    for (uint32_t a = 0; a < 8; ++a) f.s.buf.Set(a, static_cast<uint8_t>(a * 3));
    f.s.buf.DataLength = 8;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    for (const auto& p : f.chip->Pulses()) widths.push_back(p.width);
    // The access that ends the third pulse: the control write clearing C3 at
    // its start time plus width.
    const auto& pulses = f.chip->Pulses();
    endOfThirdPulse = 0;
    if (pulses.size() >= 3) {
      const int64_t end = pulses[2].start + pulses[2].width;
      const auto& trace = f.board->Trace();
      for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].time == end) endOfThirdPulse = base + i + 1;
      }
    }
    violations = f.TakeViolations();
  };
  std::vector<int64_t> widths;
  std::vector<std::string> violations;
  uint64_t endOfThird = 0;
  run(0, widths, violations, endOfThird);
  EXPECT_TRUE(violations.empty());
  ASSERT_NE(endOfThird, 0u);

  std::vector<int64_t> late;
  uint64_t unused = 0;
  run(endOfThird, late, violations, unused);
  ASSERT_GE(late.size(), 3u);
  EXPECT_EQ(late[2], widths[2] + 2000);
  EXPECT_TRUE(test::BoardFixture::Mentions(violations, "tPW max"));
}

// ----------------------------------------------------------------- I2C timing

struct BusFixture : test::BoardFixture {
  sim::I2cEepromModel* chip = nullptr;
  BusFixture() {
    hw::PowerDown(s.hw);
    M24C_Click(s, test::ItemOf("24C02"));
    auto m = sim::MakeVirtualChip("24C02");
    chip = dynamic_cast<sim::I2cEepromModel*>(m.get());
    Fit(std::move(m));
    // The run start of the I2C runs: bus mode, lines high, WP low, supply.
    hw::SetControl(s.hw, kC1, true);
    s.hw.port.DataShadow |= hw::kD0 | hw::kD1;
    s.hw.port.WriteData();
    hw::SetControl(s.hw, kC3, true);
    hw::SetControl(s.hw, kC2, true);
    hw::DelayTicks(s.hw, 20000);
  }
  void Lines(bool sda, bool scl, int32_t wait) {
    s.hw.port.DataShadow = static_cast<uint8_t>((s.hw.port.DataShadow & ~0x03) | (sda ? 1 : 0) | (scl ? 2 : 0));
    s.hw.port.WriteData();
    hw::DelayTicks(s.hw, wait);
  }
  // A byte written at a with the routines' own primitives, then the stop.
  void WriteByte(uint8_t a, uint8_t v) {
    I2cStart(s);
    I2cSendChecked(s, 0xA0);
    I2cSendChecked(s, a);
    I2cSendChecked(s, v);
    Lines(false, false, 3);
    I2cStop(s);
  }
};

// Each broken Standard-mode time (and the page write a repeated start
// throws away) is a violation naming the sheet's parameter.
TEST(I2cTiming, BrokenBusTimesAreViolations) {
  struct Case {
    const char* what;
    void (*drive)(BusFixture&);
    const char* violation;
  };
  const Case cases[] = {
      {"the routines' own byte write", [](BusFixture& f) { f.WriteByte(0x10, 0x33); }, nullptr},
      {"SCL high 1 tick", [](BusFixture& f) {
         I2cStart(f.s);
         f.Lines(true, false, 6);
         f.Lines(true, true, 0);
         f.Lines(true, false, 6);
       }, "tHIGH min"},
      {"SCL low 3 ticks", [](BusFixture& f) {
         I2cStart(f.s);
         f.Lines(true, false, 6);
         f.Lines(true, true, 6);
         f.Lines(true, false, 2);
         f.Lines(true, true, 6);
       }, "tLOW min"},
      {"SDA moved with the SCL rise", [](BusFixture& f) {
         I2cStart(f.s);
         f.Lines(false, false, 6);
         f.Lines(true, true, 6);
       }, "tSU:DAT min"},
      {"a start right after a stop", [](BusFixture& f) {
         I2cStart(f.s);
         f.Lines(false, false, 6);
         f.Lines(false, true, 6);
         f.Lines(true, true, 0);   // stop
         f.Lines(false, true, 6);  // start 1 tick later
       }, "tBUF min"},
      {"a stop 1 tick after SCL rose", [](BusFixture& f) {
         I2cStart(f.s);
         f.Lines(false, false, 6);
         f.Lines(false, true, 0);
         f.Lines(true, true, 6);
       }, "tSU:STO min"},
      {"a repeated start aborting a page write", [](BusFixture& f) {
         I2cStart(f.s);
         I2cSendChecked(f.s, 0xA0);
         I2cSendChecked(f.s, 0x10);
         I2cSendChecked(f.s, 0x33);
         f.Lines(true, true, 6);   // SCL up with SDA released,
         f.Lines(false, true, 6);  // then SDA down: a start, no stop after the data
         f.Lines(false, false, 6);
         I2cStop(f.s);
       }, "repeated start aborted a page write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BusFixture f;
    c.drive(f);
    hw::PowerDown(f.s.hw);
    const auto violations = f.TakeViolations();
    if (c.violation) {
      EXPECT_TRUE(f.Mentions(violations, c.violation)) << ::testing::PrintToString(violations);
    } else {
      EXPECT_TRUE(violations.empty()) << ::testing::PrintToString(violations);
      EXPECT_EQ(f.chip->Contents()[0x10], 0x33);
    }
  }
}

// The write cycle at its worst case (tWR 10 ms): the chip does not answer its
// address 6000 ticks after the stop, and does 12000 ticks after it.
TEST(I2cTiming, WriteCycleLastsTheWorstCase) {
  for (int32_t wait : {6000, 12000}) {
    SCOPED_TRACE(Format("%d ticks", wait));
    BusFixture f;
    f.WriteByte(0x20, 0x44);
    hw::DelayTicks(f.s.hw, wait);
    const bool ack = I2cSelectWrite(f.s);
    hw::DelayTicks(f.s.hw, 5);
    I2cStop(f.s);
    hw::PowerDown(f.s.hw);
    EXPECT_EQ(ack, wait >= 11932);
  }
}

// ----------------------------------------------------------- JEDEC write rules

// A command written while the embedded program runs is ignored by the chip,
// so the command the routine meant is lost: a violation.
TEST(JedecTiming, WriteWhileBusyIsAViolation) {
  test::BoardFixture f;
  M29F_Click(f.s, test::ItemOf("29F040"));
  auto config = *sim::JedecChipConfig("29F040");
  config.timing.tBP = 300;  // the sheet's worst case, so the chip is still at it
  f.Fit(std::make_unique<sim::JedecFlashModel>(config));
  const Cycle program[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}, {0x1234, 0x00}};
  hw::PowerUp(f.s.hw);
  SendCycles(f.s, CycleForm::S, program, 4, 3);
  SendCycles(f.s, CycleForm::B, program, 1, 0);  // right after: the chip is still busy
  hw::PowerDown(f.s.hw);
  EXPECT_TRUE(f.Mentions(f.TakeViolations(), "write while an embedded program or erase runs"));
}

}  // namespace
}  // namespace tilvar
