// JEDEC 5 V flash (DeviceType 4, 12, 23, 27) on the virtual board against a
// data-sheet model: program, erase and ID round trips, the command-cycle
// forms, retry timings, the boot block, unlock bypass, MXIC protection,
// cancel, and the mended faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chips/jedec/jedec.h"
#include "chips/jedec/jedec_chips.h"
#include "chips/common/id_values.h"
#include "chips/jedec/jedec_state.h"
#include "chips/common/cfi_state.h"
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

struct JedecFixture : test::BoardFixture {
  sim::JedecFlashModel* chip = nullptr;

  // The leaf of that caption (or menu path) chosen through its handler.
  JedecFixture(Click click, const char* leaf, bool fitted = true) {
    hw::PowerDown(s.hw);
    click(s, test::ItemOf(leaf));
    if (fitted) {
      // The chip the window would put in the virtual socket for this item.
      auto m = test::SelectedVirtualChip(s);
      chip = dynamic_cast<sim::JedecFlashModel*>(m.get());
      Fit(std::move(m));
      board->ClearLogs();
    }
  }
  void FitPart(sim::JedecFlashModel::Config config) {
    auto m = std::make_unique<sim::JedecFlashModel>(std::move(config));
    chip = m.get();
    Fit(std::move(m));
    board->ClearLogs();
  }
  void LoadPattern(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 11 + (i >> 8) + 3);
    s.buf.DataLength = length;
  }
  bool ChipHoldsBuffer(uint32_t from, uint32_t length) {
    for (uint32_t a = from; a < from + length; ++a) {
      if (chip->Contents()[a] != s.buf[a]) return false;
    }
    return true;
  }
  std::vector<sim::JedecFlashModel::ProgramOp> ProgramsAt(uint32_t a) const {
    std::vector<sim::JedecFlashModel::ProgramOp> out;
    for (const auto& p : chip->Programs())
      if (p.address == a) out.push_back(p);
    return out;
  }
  void ExpectIdle() {
    EXPECT_TRUE(board->PoweredDown());
    ExpectNoViolations();
  }
  // The first address from `from` where the chip differs from the buffer, or -1.
  int64_t FirstDifference(uint32_t from, uint32_t length, uint32_t bufferStart = 0) {
    for (uint32_t i = 0; i < length; ++i)
      if (chip->Contents()[from + i] != s.buf[bufferStart + i]) return from + i;
    return -1;
  }
};

struct Part {
  Click click;
  const char* leaf;
  int32_t type;
  uint8_t maker, device;
  const char* makerName;
  const char* chipName;
};
const Part kParts[] = {
    {&M29F_Click, "SST29VF512", 4, 0xBF, 0x21, " SST/Sanyo", " SST29VF512"},
    {&M29F_Click, "SST39LF/VF512", 12, 0xBF, 0xD4, " SST/Sanyo", " SST39LF/VF512"},
    {&M29F_Click, "MX29F001 - B", 27, 0xC2, 0x19, " MXIC (MACRONIX)", " MX29F001B"},
    {&AT49F00x_Click, "M29F512B", 23, 0x20, 0x24, " ST Micro", " M29F512"},
};

TEST(Jedec, ProgramEraseAndIdRoundTripPerType) {
  for (const Part& p : kParts) {
    SCOPED_TRACE(p.leaf);
    JedecFixture f(p.click, p.leaf);
    EXPECT_EQ(Code(f.s.profile.DeviceType), p.type);
    f.LoadPattern(0x1000);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_TRUE(f.ChipHoldsBuffer(0, 0x1000));
    EXPECT_EQ(f.chip->Contents()[0x1000], 0xFF);
    EXPECT_EQ(f.s.buf.DataLength, 0x1000u) << "restored after the run";
    f.ExpectIdle();

    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
    f.chip->Contents()[0x0800] ^= 0x10;
    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.ui.Last().text, MismatchText(0x0800, f.s.buf[0x0800] ^ 0x10, f.s.buf[0x0800]));
    f.chip->Contents()[0x0800] ^= 0x10;
    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
    EXPECT_TRUE(f.ChipHoldsBuffer(0, f.s.buf.DeviceSize));
    f.ExpectIdle();

    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacID, Format(" 0x%.2X", p.maker));
    EXPECT_EQ(f.ui.idPanel.edDeviceID, Format(" 0x%.2X", p.device));
    EXPECT_EQ(f.ui.idPanel.edManufacName, p.makerName);
    EXPECT_EQ(f.ui.idPanel.edDeviceName, p.chipName);
    const bool cfi = f.chip->CfiTable()[0x10] == 'Q';
    EXPECT_EQ(f.ui.idPanel.btnCFIVisible, cfi);
    uint32_t cfiDifferences = 0;
    for (uint32_t a = 0x10; a < 0x80; ++a) {
      // A part without CFI ignores the query and shows its array.
      cfiDifferences += CfiOf(f.s).CfiData[a] != (cfi ? f.chip->CfiTable()[a] : f.chip->Contents()[a]);
    }
    EXPECT_EQ(cfiDifferences, 0u);
    f.ExpectIdle();

    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.ui.Last().text, "Skasowano układ-kontrola DQ7");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_EQ(f.chip->ChipErases(), 1);
    EXPECT_TRUE(std::all_of(f.chip->Contents().begin(), f.chip->Contents().end(), [](uint8_t v) { return v == 0xFF; }));
    RunCommand(f.s, Command::Blank);
    EXPECT_EQ(f.ui.Last().text, "układ pusty    ");
    f.ExpectIdle();
  }
}

TEST(Jedec, EveryPrefixFormProgramsThroughTheOneBitStep) {
  // S, SF, A, AF on a 29F040: the step leaves stale bits above A14, which the
  // chip must not see in its command decode.
  for (bool sequ : {false, true}) {
    for (bool fast : {false, true}) {
      SCOPED_TRACE(std::string("SequMode ") + (sequ ? "1" : "0") + " FastProgram " + (fast ? "1" : "0"));
      JedecFixture f(&M29F_Click, "29F040");
      cb5555Click(f.s, sequ);
      f.s.profile.FastProgram = fast;
      f.LoadPattern(0x200);
      f.s.buf.BufferOffset = 0x70000;  // high address bits set in the target
      f.ui.answers = {true};
      RunCommand(f.s, Command::Program);
      EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
      EXPECT_EQ(f.FirstDifference(0x70000, 0x200), -1);
      f.ExpectIdle();
    }
  }
}

TEST(Jedec, SequModeChangesOnlyTheWaitsOfTheProgramPrefix) {
  auto traffic = [](CycleForm form, int64_t& time) {
    JedecFixture f(&M29F_Click, "29F040", false);
    hw::PowerUp(f.s.hw);
    f.board->EnableTrace(true);
    const Cycle prefix[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}};
    const int64_t start = f.board->Now();
    SendCycles(f.s, form, prefix, 3, 3);
    time = f.board->Now() - start;
    hw::PowerDown(f.s.hw);
    std::vector<uint16_t> writes;
    for (const auto& e : f.board->Trace()) writes.push_back(static_cast<uint16_t>(int(e.reg) << 8 | e.value));
    return writes;
  };
  int64_t ts = 0, ta = 0, tsf = 0, taf = 0;
  EXPECT_EQ(traffic(CycleForm::S, ts), traffic(CycleForm::A, ta));
  EXPECT_EQ(traffic(CycleForm::SF, tsf), traffic(CycleForm::AF, taf));
  EXPECT_NE(ts, ta);
  EXPECT_NE(tsf, taf);
}

TEST(Jedec, EraseAndIdTrafficDoNotDependOnSequMode) {
  struct Run {
    std::vector<uint16_t> traffic;
    std::vector<uint8_t> busBytes;  // data-register bytes written in bus mode
    int erases;
    std::string maker;
  };
  auto run = [](bool sequ, Command c) {
    JedecFixture f(&M29F_Click, "MX29F001 - B");
    cb5555Click(f.s, sequ);
    f.chip->Contents()[0x100] = 0x00;
    f.board->EnableTrace(true);
    RunCommand(f.s, c);
    Run r;
    uint8_t control = 0;
    for (const auto& e : f.board->Trace()) {
      r.traffic.push_back(static_cast<uint16_t>(int(e.reg) << 8 | e.value));
      if (!e.read && e.reg == hw::Reg::Control) control = e.value;
      if (!e.read && e.reg == hw::Reg::Data && (control & hw::kC1)) r.busBytes.push_back(e.value);
    }
    r.erases = f.chip->ChipErases();
    r.maker = f.ui.idPanel.edManufacID;
    return r;
  };
  auto contains = [](const std::vector<uint8_t>& bytes, std::vector<uint8_t> seq) {
    return std::search(bytes.begin(), bytes.end(), seq.begin(), seq.end()) != bytes.end();
  };
  for (Command c : {Command::Erase, Command::GetId}) {
    SCOPED_TRACE(c == Command::Erase ? "erase" : "ID");
    const Run plain = run(false, c);
    const Run sequ = run(true, c);
    EXPECT_EQ(plain.traffic, sequ.traffic);
    // And the traffic is the command: the chip-erase cycles erase the chip,
    // the autoselect cycles bring up the maker code.
    if (c == Command::Erase) {
      EXPECT_TRUE(contains(plain.busBytes, {0xAA, 0x55, 0x80, 0xAA, 0x55, 0x10}));
      EXPECT_EQ(plain.erases, 1);
    } else {
      EXPECT_TRUE(contains(plain.busBytes, {0xAA, 0x55, 0x90}));
      EXPECT_EQ(plain.maker, " 0xC2");
    }
  }
}

TEST(Jedec, RetriesGrowTheTimesByTheFamilyStep) {
  struct Case {
    Click click;
    const char* leaf;
    bool bypass;
    int commands;                      // program commands the weak cell needs
    std::vector<int64_t> widthSteps;   // /WE width minus the first one
    std::vector<int64_t> waitSteps;    // recovery wait minus the first one
  };
  const Case cases[] = {
      {&M29F_Click, "29F040", false, 2, {0, 5}, {0, 5}},
      {&AT49F00x_Click, "AT49F002", false, 2, {0, 2}, {0, 2}},
      {&AT49F00x_Click, "M29F010B", true, 5, {0, 0, 0, 0, 0}, {0, 20, 40, 60, 60}},  // tWC 40: 60, 80, 100, 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    JedecFixture f(c.click, c.leaf);
    cbFujitsu_fastmodeClick(f.s, c.bypass);
    const uint32_t weak = 0x10005;  // outside the boot block
    f.chip->SetWeakCell(weak, c.commands);
    f.LoadPattern(8);
    f.s.buf.BufferOffset = 0x10000;
    f.ui.answers = {true};
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    const auto ops = f.ProgramsAt(weak);
    EXPECT_EQ(ops.size(), c.widthSteps.size());
    for (size_t k = 0; k < std::min(ops.size(), c.widthSteps.size()); ++k) {
      EXPECT_EQ(ops[k].bypass, c.bypass);
      EXPECT_EQ(ops[k].weWidth - ops[0].weWidth, c.widthSteps[k]) << k;
      EXPECT_EQ(ops[k].recovery - ops[0].recovery, c.waitSteps[k]) << k;
    }
    // The next byte starts again from tWP and tWC.
    const auto next = f.ProgramsAt(weak + 1);
    EXPECT_EQ(next.size(), 1u);
    if (!next.empty() && !ops.empty()) {
      EXPECT_EQ(next[0].weWidth, ops[0].weWidth);
      EXPECT_EQ(next[0].recovery, ops[0].recovery);
    }
    EXPECT_EQ(f.chip->Contents()[weak], f.s.buf[5]);
    f.ExpectIdle();
  }
}

TEST(Jedec, ByteStillBusyAtReadBackIsProgrammedAgain) {
  // The chip needs longer than tWC: the read-back sees DQ7 inverted, and the
  // next attempt (after the chip is ready) reads the byte back right.
  JedecFixture f(&M29F_Click, "29F010");
  auto config = *sim::JedecChipConfig("29F010");
  config.timing.tBP = 34;  // some 40 ticks, beyond tWC
  f.FitPart(config);
  f.LoadPattern(4);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  for (uint32_t a = 0; a < 4; ++a) EXPECT_EQ(f.ProgramsAt(a).size(), 2u) << a;
  EXPECT_TRUE(f.ChipHoldsBuffer(0, 4));
  f.ExpectIdle();
}

TEST(Jedec, ByteThatNeverHoldsEndsAfterTheAttemptLimit) {
  struct Case {
    Click click;
    const char* leaf;
    bool bypass;
    size_t attempts;
  };
  const Case cases[] = {{&M29F_Click, "39SF/49F010", false, 11},
                        {&AT49F00x_Click, "AT49F002", false, 10},
                        {&AT49F00x_Click, "M29F010B", true, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    JedecFixture f(c.click, c.leaf);
    cbFujitsu_fastmodeClick(f.s, c.bypass);
    f.chip->SetStuckBits(0x10003, 0x01, 0x01);
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0x0FFF;
    f.s.buf.BufferOffset = 0x10000;
    f.ui.answers = {true};
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, MismatchText(0x10003, 0x01, 0x00));
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_EQ(f.ProgramsAt(0x10003).size(), c.attempts);
    EXPECT_TRUE(f.ProgramsAt(0x10004).empty());
    EXPECT_EQ(f.s.OperationFailed, 1);
    f.ExpectIdle();
  }
}

// The AT49F00x boot block: a new chip's is open; the lockout command (or
// the knob standing for an earlier one) closes it to program and erase for
// good, and only 12 V on RESET lifts the lock, for that run alone.
TEST(Jedec, BootBlockLockoutAndTwelveVoltsOnReset) {
  enum class Lock { None, Knob, Command };
  struct Case {
    const char* what;
    Lock lock;
    bool twelveVolts;
    bool written;
  };
  const Case cases[] = {
      {"new chip", Lock::None, false, true},
      {"locked earlier", Lock::Knob, false, false},
      {"locked by the lockout command", Lock::Command, false, false},
      {"locked, 12 V on RESET", Lock::Command, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JedecFixture f(&AT49F00x_Click, "AT49F002");  // AT49F002: boot block at the bottom
    if (c.lock == Lock::Knob) f.chip->SetBootBlockLocked(true);
    if (c.lock == Lock::Command) {
      // AA 5555, 55 2AAA, 80 5555, AA 5555, 55 2AAA, 40 5555.
      const Cycle lockout[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                               {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x40}};
      hw::PowerUp(f.s.hw);
      SendCycles(f.s, CycleForm::A, lockout, 6, 6);
      hw::PowerDown(f.s.hw);
      EXPECT_TRUE(f.chip->BootBlockLocked());
    }
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(IdValuesOf(f.s).BootLockBottom, c.lock == Lock::None ? 0 : 1) << "the lockout detection at address 2";
    cbProtectClick(f.s, c.twelveVolts);
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0x0F;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, c.written ? std::string("Zaprogramowano OK  ") : MismatchText(0, 0xFF, 0x00));
    EXPECT_EQ(f.chip->Contents()[0], c.written ? 0x00 : 0xFF);
    // Erase leaves a locked boot block unless RESET is at 12 V.
    f.chip->Contents()[0x4000] = 0x00;
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.ui.Last().text, "Skasowano układ-kontrola DQ7");
    EXPECT_EQ(f.chip->Contents()[0], c.written ? 0xFF : 0xFF);
    EXPECT_EQ(f.chip->Contents()[0x4000], 0xFF);
    EXPECT_EQ(f.chip->BootBlockLocked(), c.lock != Lock::None) << "12 V lifts the lock for the run only";
    f.ExpectIdle();
  }
}

// Every AT49F00x leaf of the device menu programs on the virtual board with
// the default options: the boot block at either end included.
TEST(Jedec, EveryBootBlockLeafProgramsWithDefaultOptions) {
  const Catalogue& menu = Catalogue::Get();
  int leaves = 0;
  for (int i = 0; i < static_cast<int>(menu.Entries().size()); ++i) {
    const MenuEntry& e = menu.At(i);
    if (!e.IsLeaf() || e.handler != Handler::AT49F00x || !menu.Reachable(i)) continue;
    ++leaves;
    SCOPED_TRACE(menu.Path(i));
    test::BoardFixture f;
    hw::PowerDown(f.s.hw);
    EXPECT_TRUE(ChooseLeaf(f.s, i));
    auto m = test::SelectedVirtualChip(f.s);
    auto* chip = dynamic_cast<sim::JedecFlashModel*>(m.get());
    if (!chip) {
      ADD_FAILURE() << "no virtual chip";
      continue;
    }
    f.Fit(std::move(m));
    const uint32_t size = f.s.buf.DeviceSize;
    // The start of the first and of the last 16 KiB: a boot block is at one
    // end or the other ("AT49F002 (N)T" used to fail at 0x03C000).
    for (uint32_t offset : {0u, size - 0x4000}) {
      SCOPED_TRACE(Format("offset 0x%X", offset));
      for (uint32_t k = 0; k < 0x800; ++k) f.s.buf[k] = static_cast<uint8_t>(k * 29 + offset / 0x1000 + 1);
      f.s.buf.DataLength = 0x800;
      f.s.buf.BufferOffset = offset;
      f.ui.answers = {true};
      RunCommand(f.s, Command::Program);
      EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
      uint32_t differences = 0;
      for (uint32_t k = 0; k < 0x800; ++k) differences += chip->Contents()[offset + k] != f.s.buf[k];
      EXPECT_EQ(differences, 0u);
    }
    EXPECT_TRUE(f.board->PoweredDown());
  }
  EXPECT_EQ(leaves, 28);
}

TEST(Jedec, TwelveVoltsOnResetTemporarilyUnprotectsProtectedSectors) {
  // M29F010B: 12 V on RESET lifts a sector's protection for program and erase.
  for (bool unlock : {false, true}) {
    SCOPED_TRACE(unlock ? "cbProtect checked" : "cbProtect unchecked");
    JedecFixture f(&AT49F00x_Click, "M29F010B");
    f.chip->ProtectSector(f.chip->SectorForAddress(0x4000), true);
    cbProtectClick(f.s, unlock);
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0x0F;
    f.s.buf.BufferOffset = 0x4000;
    f.ui.answers = {true};
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, unlock ? std::string("Zaprogramowano OK  ") : MismatchText(0x4000, 0xFF, 0x00));
    EXPECT_EQ(f.chip->Contents()[0x4000], unlock ? 0x00 : 0xFF);
    f.chip->Contents()[0x4100] = 0x00;
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.chip->Contents()[0x4100], unlock ? 0xFF : 0x00);
    EXPECT_TRUE(f.chip->SectorProtected(f.chip->SectorForAddress(0x4000))) << "the protection itself stays";
    f.ExpectIdle();
  }
}

TEST(Jedec, StaleBootBlockOptionPutsNoHighVoltageOnOtherChips) {
  JedecFixture f(&AT49F00x_Click, "AT49F002");
  cbProtectClick(f.s, true);
  M29F_Click(f.s, test::ItemOf("29F040"));
  EXPECT_TRUE(f.s.profile.At49F00xMode) << "the option outlives the selection";
  f.FitPart(*sim::JedecChipConfig("29F040"));  // pin 1 is A18 here
  f.chip->Contents()[0x100] = 0x00;
  RunCommand(f.s, Command::Erase);
  EXPECT_EQ(f.ui.Last().text, "Skasowano układ-kontrola DQ7");
  EXPECT_EQ(f.chip->Contents()[0x100], 0xFF);
  f.ExpectIdle();
}

TEST(Jedec, EraseFailuresAreNotReportedAsSuccess) {
  struct Case {
    const char* what;
    bool fitted;
    bool neverFinishes;
    bool protectedChip;
    const char* text;
  };
  const Case cases[] = {
      {"never finishes", true, true, false, "Układ nie skasowany - brak DQ7 po 40 sek"},
      {"absent chip", false, false, false, "Układ nie rozpoczął kasowania - brak układu lub blokada"},
      {"every sector protected", true, false, true, "Układ nie rozpoczął kasowania - brak układu lub blokada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JedecFixture f(&M29F_Click, "29F010", c.fitted);
    if (c.neverFinishes) f.chip->SetNeverFinishes(true);
    if (c.protectedChip) f.chip->ProtectAll(true);
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.ui.Last().text, c.text);
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Kasowanie wykonane w czasie"));
    EXPECT_FALSE(f.ui.Saw("Skasowano układ-kontrola DQ7"));
    EXPECT_EQ(f.s.OperationFailed, 1);
    f.ExpectIdle();
  }
}

TEST(Jedec, CancelEndsProgramAndEraseWithOnlyTheCancelMessage) {
  for (Command c : {Command::Program, Command::Erase}) {
    JedecFixture f(&M29F_Click, "29F010");
    f.LoadPattern(0x100);
    f.chip->Contents()[0x8000] = 0x00;
    f.ui.cancelAtPump = 4;
    RunCommand(f.s, c);
    EXPECT_EQ(f.ui.Last().text, "Anulowano wykonanie ");
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_FALSE(f.ui.Saw("Skasowano układ-kontrola DQ7"));
    if (c == Command::Program) {
      EXPECT_EQ(f.chip->Programs().size(), 3u);
      EXPECT_EQ(f.s.buf.DataLength, 0x100u);
    } else {
      EXPECT_EQ(f.chip->Contents()[0x8000], 0x00) << "power went before the erase ended";
    }
    f.ExpectIdle();
  }
}

TEST(Jedec, IdReadsPastTheContinuationCode) {
  struct Case {
    Click click;
    const char* leaf;
  };
  // Form 1 (type 4) and form 2 (type 23).
  for (const Case& c : {Case{&M29F_Click, "29F512"}, Case{&AT49F00x_Click, "29F002 NT"}}) {
    SCOPED_TRACE(c.leaf);
    JedecFixture f(c.click, c.leaf);
    auto config = *sim::JedecChipConfig(f.s.record->virtualChip);
    config.maker = 0x1C;
    config.device = 0x92;
    config.continuation = true;
    f.FitPart(config);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacID, " 0x1C");
    EXPECT_EQ(f.ui.idPanel.edDeviceID, " 0x92");
    f.ExpectIdle();
  }
}

TEST(Jedec, BootLockBytesComeFromTheirOwnBlocks) {
  struct Case {
    const char* leaf;
    int top, bottom;
  };
  for (const Case& c : {Case{"AT49F002", 0, 1}, Case{"AT49F002 (N)T", 1, 0}}) {
    SCOPED_TRACE(c.leaf);
    JedecFixture f(&AT49F00x_Click, c.leaf);
    f.chip->SetBootBlockLocked(true);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(IdValuesOf(f.s).BootLockTop, c.top) << c.leaf;
    EXPECT_EQ(IdValuesOf(f.s).BootLockBottom, c.bottom) << c.leaf;
    f.ExpectIdle();
  }
}

TEST(Jedec, MxicSectorProtectionPrimitives) {
  JedecFixture f(&M29F_Click, "MX29F040");  // MX29F040, 8 sectors of 64 KiB
  EXPECT_EQ(MxicAutoselectRead(f.s, 0x30002), 0);
  MxicSectorProtectWrite(f.s, 0x30000 + 0x200);
  EXPECT_EQ(MxicAutoselectRead(f.s, 0x30002), 1);
  EXPECT_EQ(MxicAutoselectRead(f.s, 0x20002), 0);
  f.ExpectIdle();

  // A protected sector keeps its contents through program and erase.
  f.s.buf.Fill(0x00);
  f.s.buf.DataLength = 0x0F;
  f.s.buf.BufferOffset = 0x30000;
  f.ui.answers = {true};
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, MismatchText(0x30000, 0xFF, 0x00));
  f.chip->Contents()[0x40000] = 0x00;
  f.chip->Contents()[0x30010] = 0x00;
  RunCommand(f.s, Command::Erase);
  EXPECT_EQ(f.chip->Contents()[0x40000], 0xFF);
  EXPECT_EQ(f.chip->Contents()[0x30010], 0x00);

  // The chip unprotect takes only when every sector is protected, as the
  // data sheet's algorithm prepares it.
  MxicChipUnprotectWrite(f.s);
  EXPECT_EQ(MxicAutoselectRead(f.s, 0x30002), 1);
  for (uint32_t sector = 0; sector < 8; ++sector) MxicSectorProtectWrite(f.s, sector * 0x10000 + 0x200);
  MxicChipUnprotectWrite(f.s);
  for (uint32_t sector = 0; sector < 8; ++sector) EXPECT_EQ(MxicAutoselectRead(f.s, sector * 0x10000 + 2), 0);
  f.ExpectIdle();
}

// The MXIC protect and unprotect writes program protection cells while /WE
// is low: a pulse shorter than the sheet's tWPP1 / tWPP2 changes nothing and
// breaks the rule.
TEST(Jedec, MxicProtectPulseShorterThanTheSheetsChangesNothing) {
  struct Case {
    uint32_t address;   // A6 low: protect that sector; A6 high: unprotect all
    int32_t width;      // StrobePulse ticks
    bool takes;
  };
  const Case cases[] = {{0x30000, 0, false}, {0x30000, 4, false}, {0x30000, 12, true},
                        {0x240, 2000, false}, {0x240, 14318, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("address 0x%X, pulse %d", c.address, c.width));
    JedecFixture f(&M29F_Click, "MX29F040");
    const bool unprotect = c.address & 0x40;
    if (unprotect) f.chip->ProtectAll(true);
    const Cycle command[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                             {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x20}};
    hw::PowerUp(f.s.hw);
    SendCycles(f.s, CycleForm::E, command, 6, 0);
    hw::ShiftOut(f.s.hw, c.address, 4);
    hw::SetControl(f.s.hw, hw::kC1, true);
    hw::DelayTicks(f.s.hw, 5);
    hw::StrobePulse(f.s.hw, c.width);
    hw::PowerDown(f.s.hw);
    EXPECT_EQ(f.chip->SectorProtected(3), unprotect ? !c.takes : c.takes);
    const auto violations = f.TakeViolations();
    EXPECT_EQ(violations.size(), c.takes ? 0u : 1u);
    EXPECT_TRUE(c.takes || f.Mentions(violations, unprotect ? "tWPP2 min" : "tWPP1 min"));
  }
}

TEST(Jedec, MenuItemsSetTheFamilyValuesFromTheirRecords) {
  struct Case {
    Click click;
    const char* leaf;
    int32_t type, twp, twc;
    uint32_t size;
    int dip;
    bool sequ, cb5555Shown;
  };
  const Case cases[] = {
      {&M29F_Click, "29F040", 4, 3, 30, 0x80000, 19, true, true},
      {&M29F_Click, "39SF/49F010", 12, 2, 20, 0x20000, 7, true, false},
      {&M29F_Click, "MX29F004 - B", 27, 3, 30, 0x80000, 19, false, true},
      {&AT49F00x_Click, "AT49F002", 23, 6, 40, 0x40000, 16, true, false},
      {&AT49F00x_Click, "HY29F080", 23, 6, 40, 0x100000, 36, true, false},
  };
  test::BoardFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    f.s.profile.At49F00xMode = true;
    c.click(f.s, test::ItemOf(c.leaf));
    const DeviceProfile& p = f.s.profile;
    EXPECT_EQ(Code(p.DeviceType), c.type);
    EXPECT_EQ(p.ProgramPulseTicks, c.twp);
    EXPECT_EQ(p.WriteCycleTicks, c.twc);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    EXPECT_EQ(p.DipPattern, c.dip);
    EXPECT_EQ(p.SequMode, c.sequ);
    EXPECT_EQ(f.s.controls.cb5555_visible, c.cb5555Shown);
    EXPECT_TRUE(p.Epr64Mode);
    EXPECT_TRUE(p.Skip0xFF);
    EXPECT_EQ(p.At49F00xMode, c.type != 23) << "only the boot-block items clear it";
  }
  EXPECT_EQ(JedecGroupOf(f.s).p49F00xsetting_caption, " 29F0x0   [ pin #RESET/Vpp (12V) ]");
  EXPECT_TRUE(f.s.controls.cbFujitsu_fastmode_visible);
  M29F_Click(f.s, test::ItemOf("MX29F004 - B"));
  EXPECT_EQ(MxicOf(f.s).MxicVariant, 4);
  EXPECT_EQ(JedecGroupOf(f.s).sgMXICF29SecVfyF29_rows, 12);
}

// Leaves that shared a Tag are different makers' chips: each answers the
// codes of its own sheet, which the ID panel names.
TEST(Jedec, LeavesSharingATagAnswerWithTheirOwnCodes) {
  struct Case {
    const char* leaf;
    const char* maker;
    const char* device;
    const char* name;
  };
  const Case cases[] = {
      {"SST29VF010", " 0xBF", " 0x23", " SST29VF010"},
      {"SST29VF040", " 0xBF", " 0x14", " SST29VF040"},
      {"29F010", " 0x01", " 0x20", " Am29F010"},
      {"AMIC        29F002T", " 0x37", " 0x8C", " A29002T"},
      {"SyncMOS F29C51001T", " 0x40", " 0x01", " F29C51001T"},
      {"SyncMOS F29C51002T", " 0x40", " 0x02", " F29C51002T"},
      {"AT49F001", " 0x1F", " 0x05", " AT49F001(N)"},
      {"Am29F032  (32Mb)", " 0x01", " 0x41", " Am29F032"},
      {"MBM29F016x", " 0x04", " 0xAD", " MBM29F016"},
      {"HY29F080", " 0xAD", " 0xD5", " HY29F080"},
      {"Am29F080", " 0x01", " 0xD5", " Am29F080"},
      {"M29F080", " 0x20", " 0xF1", " M29F080"},
      {"AT49F080", " 0x1F", " 0x23", " AT49F080"},
      {"SyncMOS F29C51004T", " 0x40", " 0x03", " F29C51004T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    const JedecChip* r = JedecRecord(test::ItemOf(c.leaf).record);
    EXPECT_NE(r, nullptr);
    if (!r) continue;
    JedecFixture f(r->type == DeviceType::JedecBootBlock ? &AT49F00x_Click : &M29F_Click, c.leaf);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacID, c.maker);
    EXPECT_EQ(f.ui.idPanel.edDeviceID, c.device);
    EXPECT_EQ(f.ui.idPanel.edDeviceName, c.name);
    f.ExpectIdle();
  }
}

}  // namespace
}  // namespace tilvar
