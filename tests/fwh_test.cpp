// Firmware Hub and LPC flash (DeviceType 34 and 35) on the virtual board
// against the hub adapter's chip model: round trips of both command sets, the
// multiplexed address cycle on the register trace, every block erased, the
// status errors, a chip never ready, Cancel in every loop, the offset read at
// the chip's end, and what each selection sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chips/common/block_map.h"
#include "chips/jedec/jedec_state.h"
#include "chips/common/boot_block_state.h"
#include "chips/fwh/fwh.h"
#include "chips/fwh/fwh_chips.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/family.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/models/fwh.h"
#include "support/leaf_fixture.h"

namespace tilvar {
namespace {

struct HubFixture : test::LeafFixture<sim::FwhModel> {
  using LeafFixture::LeafFixture;
  void LoadPattern(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 13 + (i >> 9) + 3);
    s.buf.DataLength = length;
  }
};

TEST(Fwh, ProgramVerifyReadIdEraseAndBlankPerCommandSet) {
  struct Case {
    const char* caption;
    int32_t type;
    const char* erased;
    const char* maker;
    const char* device;
  };
  const Case cases[] = {
      {"intel 82802AC", 34, "Skasowano OK   ", " 0x89", " 0xAC"},
      {"SST49LF040", 35, "Skasowano układ-kontrola DQ7", " 0xBF", " 0x51"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    HubFixture f(c.caption);
    ASSERT_NE(f.chip, nullptr);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    f.chip->SetEraseMicroseconds(20000);
    // Across a 64 KiB block edge, with 0xFF bytes skipped.
    const uint32_t length = 0x10400;
    f.LoadPattern(length);
    f.s.buf[5] = 0xFF;
    RunCommand(f.s, Command::Program);
    f.Expect("Zaprogramowano OK  ", kSuccess);
    EXPECT_TRUE(f.ChipHolds(length));
    EXPECT_EQ(f.chip->Contents()[length], 0xFF) << "nothing past the loaded bytes";
    EXPECT_EQ(f.s.buf.DataLength, length);
    f.ExpectIdle();

    f.chip->Contents()[0x10123] ^= 0x04;
    RunCommand(f.s, Command::Verify);
    f.Expect(MismatchText(0x10123, f.s.buf[0x10123] ^ 0x04, f.s.buf[0x10123]), kError);
    f.chip->Contents()[0x10123] ^= 0x04;
    RunCommand(f.s, Command::Verify);
    f.Expect("Weryfikacja OK  ", kSuccess);

    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    f.Expect("Odczytano OK", kPlain);
    EXPECT_EQ(f.s.buf.DataLength, f.s.buf.FullDeviceSize);
    EXPECT_TRUE(f.ChipHolds(f.s.buf.FullDeviceSize));

    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacID, c.maker);
    EXPECT_EQ(f.ui.idPanel.edDeviceID, c.device);
    f.ExpectIdle();

    RunCommand(f.s, Command::Erase);
    f.Expect(c.erased, kSuccess);
    EXPECT_TRUE(f.ChipBlank());
    RunCommand(f.s, Command::Blank);
    f.Expect("Układ pusty ", kSuccess);
    f.chip->Contents()[f.s.buf.FullDeviceSize - 1] = 0x7F;
    RunCommand(f.s, Command::Blank);
    f.Expect(Format("Układ zapisany ($%.6X)     ", f.s.buf.FullDeviceSize - 1), kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    f.ExpectIdle();
  }
}

// Leaves that share a Tag are different makers' chips: each answers its own ID.
TEST(Fwh, ItemsSharingATagAnswerTheirOwnId) {
  const std::pair<const char*, const char*> cases[][2] = {
      {{"intel 82802AB", " 0xAD"}, {"AT49LW040", " 0xE0"}},
      {{"SST49LF002A", " 0x57"}, {"W49V002A", " 0xB0"}},
  };
  for (const auto& pair : cases) {
    for (const auto& [caption, device] : pair) {
      SCOPED_TRACE(caption);
      HubFixture f(caption);
      RunCommand(f.s, Command::GetId);
      EXPECT_EQ(f.ui.idPanel.edDeviceID, device);
      f.ExpectIdle();
    }
  }
}

TEST(Fwh, SelectionSetsSizeTimingDelayAndLayout) {
  struct Case {
    const char* caption;
    int32_t type;
    uint32_t size;
    int32_t twp;
    int32_t delay;
    int geometry;  // -1: none
  };
  const Case cases[] = {
      {"intel 82802AB", 34, 0x80000, 5, 50, 4},  {"AT49LW080", 34, 0x100000, 5, 50, 5},
      {"SST49LF002A", 35, 0x40000, 6, 100, -1},  {"W39V040A", 35, 0x80000, 6, 100, -1},
      {"SST49LF003A", 35, 0x60000, 6, 100, -1},  {"W39V040FA", 35, 0x80000, 6, 100, -1},
      {"SST49LF040", 35, 0x80000, 6, 100, -1},   {"SST49LF080A", 35, 0x100000, 6, 100, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    HubFixture f(c.caption, false);
    const DeviceProfile& p = f.s.profile;
    EXPECT_EQ(Code(p.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.FullDeviceSize, c.size);
    EXPECT_EQ(p.ProgramPulseTicks, c.twp);
    EXPECT_EQ(p.WriteCycleTicks, 40);
    EXPECT_EQ(f.s.PowerOnDelayTicks, c.delay);
    EXPECT_TRUE(p.Skip0xFF && p.Epr64Mode && !p.At49F00xMode);
    EXPECT_FALSE(f.s.controls.cbProtect_enabled);
    EXPECT_FALSE(f.s.controls.edOffset_enabled);
    EXPECT_EQ(f.s.controls.lbAdapter, "   Oprog. Hub/LPC ");
    if (c.geometry >= 0) {
      EXPECT_EQ(BootOf(f.s).Geometry, c.geometry);
      // The layout covers the whole chip (the 1 MiB parts used to get half of it).
      EXPECT_EQ(GeometryWords(BootOf(f.s).Geometry), c.size);
    }
  }
}

// The bits shifted into the address register between two control writes of
// the trace, most significant first (the data bit 1 at each rising data bit 0).
std::vector<int> ShiftedBits(const std::vector<sim::TraceEntry>& trace, size_t from, size_t to) {
  std::vector<int> bits;
  uint8_t last = 0;
  for (size_t k = from; k < to; ++k) {
    const sim::TraceEntry& e = trace[k];
    if (e.read || e.reg != hw::Reg::Data) continue;
    if (!(last & hw::kD0) && (e.value & hw::kD0)) bits.push_back((e.value & hw::kD1) ? 1 : 0);
    last = e.value;
  }
  return bits;
}
uint32_t Value(const std::vector<int>& bits) {
  uint32_t v = 0;
  for (int b : bits) v = v << 1 | static_cast<uint32_t>(b);
  return v;
}

// 0x12345: the row 0x345 in 11 bits, control bit 2 falling, the user's R/C
// delay, the column 0x24 in 9 bits, bus mode, control bit 2 rising.
TEST(Fwh, AddressCycleSendsRowThenColumnWithTheUsersDelay) {
  for (int32_t delay : {10, 333}) {
    SCOPED_TRACE(delay);
    HubFixture f("intel 82802AC");
    f.s.PowerOnDelayTicks = delay;  // the user moved tbRCtime
    hw::PowerUp(f.s.hw);
    hw::SetControl(f.s.hw, hw::kC0, false);
    hw::DelayTicks(f.s.hw, 1000);
    f.board->EnableTrace(true);
    FwhShiftAddress(f.s, 0x12345);
    const auto& t = f.board->Trace();
    std::vector<size_t> controls;
    for (size_t k = 0; k < t.size(); ++k)
      if (!t[k].read && t[k].reg == hw::Reg::Control) controls.push_back(k);
    // Serial mode, C2 low, (serial again for the column), bus mode, C2 high.
    ASSERT_GE(controls.size(), 4u);
    const size_t fall = controls[1], bus = controls[controls.size() - 2], rise = controls.back();
    EXPECT_EQ(t[controls[0]].value & (hw::kC1 | hw::kC2), hw::kC2) << "serial mode, R/C high";
    EXPECT_EQ(t[fall].value & hw::kC2, 0);
    EXPECT_EQ(t[bus].value & (hw::kC1 | hw::kC2), hw::kC1);
    EXPECT_EQ(t[rise].value & (hw::kC1 | hw::kC2), hw::kC1 | hw::kC2);
    const std::vector<int> row = ShiftedBits(t, controls[0], fall);
    const std::vector<int> column = ShiftedBits(t, fall, bus);
    EXPECT_EQ(row.size(), 11u);
    EXPECT_EQ(Value(row), 0x345u);
    EXPECT_EQ(column.size(), 9u);
    EXPECT_EQ(Value(column), 0x24u);
    EXPECT_GE(t[fall + 1].time - t[fall].time, delay) << "the R/C delay before the column";
    EXPECT_LT(t[fall + 1].time - t[fall].time, delay + 4);
    EXPECT_EQ(f.chip->LatchedAddress(), 0x12345u);
    EXPECT_EQ(f.chip->SupplyLosses(), 0) << "the dip rode out";
    hw::SetControl(f.s.hw, hw::kC0, true);
    hw::PowerDown(f.s.hw);
    f.ExpectIdle();
  }
}

// A delay the adapter's RC network cannot bridge drops the chip's supply
// between row and column: the program fails instead of passing.
TEST(Fwh, DelayLongerThanTheSupplyHoldsLosesTheChip) {
  HubFixture f("SST49LF040");
  f.s.PowerOnDelayTicks = static_cast<int32_t>(sim::MicrosecondsToTicks(sim::FwhModel::kSupplyHoldUs) + 100);
  f.LoadPattern(4);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_GT(f.chip->SupplyLosses(), 0);
  EXPECT_TRUE(f.board->PoweredDown());
}

TEST(Fwh, EveryBlockOfEveryIntelItemIsErased) {
  for (const char* caption : {"intel 82802AB", "intel 82802AC", "AT49LW040", "AT49LW080"}) {
    SCOPED_TRACE(caption);
    HubFixture f(caption);
    f.chip->SetEraseMicroseconds(5000);
    auto contents = f.chip->Contents();
    std::fill(contents.begin(), contents.end(), 0x00);
    RunCommand(f.s, Command::Erase);
    f.Expect("Skasowano OK   ", kSuccess);
    const auto& erases = f.chip->BlockErases();
    EXPECT_EQ(erases.size(), f.s.buf.FullDeviceSize / 0x10000);
    EXPECT_TRUE(std::all_of(erases.begin(), erases.end(), [](int n) { return n == 1; })) << "each block once";
    EXPECT_TRUE(f.ChipBlank());
    f.ExpectIdle();
  }
}

// The status register's answers end the run with the user told why; a single
// program error is retried after clearing the status.
TEST(Fwh, StatusErrorsEndTheRunWithTheirMessage) {
  enum Fault { ProgramAlways, ProgramOnce, VppLow, EraseError, Locked };
  struct Case {
    const char* what;
    Fault fault;
    Command command;
    const char* text;  // nullptr: the run succeeds
  };
  const Case cases[] = {
      {"program error every time", ProgramAlways, Command::Program, "  Błąd programu     "},
      {"program error once", ProgramOnce, Command::Program, nullptr},
      {"Vpp low on program", VppLow, Command::Program, "  Błąd Vpp       "},
      {"Vpp low on erase", VppLow, Command::Erase, "   Błąd Vpp       "},
      {"erase error", EraseError, Command::Erase, " Błąd kasowania   "},
      {"locked block erased", Locked, Command::Erase, " Błąd kasowania   "},
      {"locked block programmed", Locked, Command::Program, "  Błąd programu     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HubFixture f("intel 82802AB");
    f.chip->SetEraseMicroseconds(5000);
    f.chip->RecordWrites(true);
    switch (c.fault) {
      case ProgramAlways: f.chip->SetProgramErrors(-1); break;
      case ProgramOnce: f.chip->SetProgramErrors(1); break;
      case VppLow: f.chip->SetVppLow(true); break;
      case EraseError: f.chip->SetEraseErrors(1); break;
      case Locked: f.chip->LockBlockAt(0); break;
    }
    f.LoadPattern(0x20);
    RunCommand(f.s, c.command);
    if (!c.text) {
      f.Expect("Zaprogramowano OK  ", kSuccess);
      EXPECT_TRUE(f.ChipHolds(0x20));
    } else {
      f.Expect(c.text, kError);
      EXPECT_EQ(f.s.OperationFailed, 1);
    }
    int programs = 0, clears = 0;
    for (const auto& w : f.chip->Writes()) {
      programs += w.data == 0x40;
      clears += w.data == 0x50;
    }
    if (c.command == Command::Program && c.text) {
      EXPECT_EQ(programs, 10) << "ten attempts at the first byte";
    }
    if (c.fault == ProgramOnce) {
      EXPECT_EQ(clears, 2) << "the run's clear and the retry's";
    }
    f.ExpectIdle();
  }
}

// A chip that never ends a program or erase: each run gives up with an error.
TEST(Fwh, ChipNeverReadyEndsWithAnError) {
  struct Case {
    const char* caption;
    Command command;
    const char* text;  // nullptr: a program mismatch
  };
  const Case cases[] = {
      {"intel 82802AB", Command::Program, "Układ nie kończy operacji (brak gotowości)   "},
      {"intel 82802AB", Command::Erase, "Układ nie kończy operacji (brak gotowości)   "},
      {"SST49LF040", Command::Erase, "Układ nie skasowany - brak DQ7 po 40 sek"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.command == Command::Erase ? " erase" : " program"));
    HubFixture f(c.caption);
    f.chip->SetNeverReady(true);
    f.LoadPattern(0x10);
    RunCommand(f.s, c.command);
    f.Expect(c.text, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    f.ExpectIdle();
  }
}

// No chip in the socket: the JEDEC erase sees DQ7 at once and says so; a stuck
// bit fails the program after ten attempts with the difference shown.
TEST(Fwh, NoChipAndStuckBitFailTheJedecRuns) {
  {
    HubFixture f("SST49LF080A");
    f.chip->SetAbsent(true);
    RunCommand(f.s, Command::Erase);
    f.Expect("Układ nie rozpoczął kasowania - brak układu lub blokada", kError);
    f.ExpectIdle();
  }
  HubFixture f("W49V002A");
  f.chip->SetStuckBits(3, 0x01, 0x01);
  f.LoadPattern(0x10);
  f.s.buf[3] = 0x40;
  RunCommand(f.s, Command::Program);
  f.Expect(MismatchText(3, 0x41, 0x40), kError);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_EQ(f.chip->Contents()[4], 0xFF) << "the run stopped at the failing byte";
  f.ExpectIdle();
}

// Cancel pressed inside each loop ends the run as an error, board powered down.
// Each byte of an Intel program pumps in its status poll, then after the byte;
// a block erase likewise (a quick erase is ready at the first poll).
TEST(Fwh, CancelEndsEveryLoop) {
  struct Case {
    const char* caption;
    Command command;
    int pump;
    double eraseUs;
    const char* text;
  };
  const Case cases[] = {
      {"intel 82802AB", Command::Read, 40, 5000, "Anulowano odczyt!"},
      {"intel 82802AB", Command::Verify, 40, 5000, "Anulowano wykonanie!"},
      {"intel 82802AB", Command::Blank, 40, 5000, "Anulowano wykonanie!"},
      {"intel 82802AB", Command::Program, 40, 5000, "Anulowano wykonanie!"},  // status poll
      {"intel 82802AB", Command::Program, 41, 5000, "Anulowano wykonanie!"},  // byte loop
      {"intel 82802AB", Command::Erase, 3, 5000, "Anulowano wykonanie!"},     // status poll
      {"intel 82802AB", Command::Erase, 3, 1, "Anulowano wykonanie!"},        // block loop
      {"SST49LF040", Command::Program, 40, 5000, "Anulowano wykonanie!"},
      {"SST49LF040", Command::Erase, 3, 5000, "Anulowano wykonanie!"},       // DQ7 poll
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(static_cast<int>(c.command)) + " at pump " +
                 std::to_string(c.pump));
    HubFixture f(c.caption);
    f.chip->SetEraseMicroseconds(c.eraseUs);
    f.LoadPattern(0x400);
    if (c.command == Command::Verify) std::copy_n(&f.s.buf[0], 0x400, f.chip->Contents().begin());
    f.ui.cancelAtPump = c.pump;
    RunCommand(f.s, c.command);
    EXPECT_TRUE(f.ui.Saw(c.text));
    EXPECT_EQ(f.ui.Last().kind, kError) << f.ui.Last().text;
    if (c.command != Command::Read) {
      EXPECT_EQ(f.s.OperationFailed, 1);
    }
    EXPECT_EQ(f.ui.pumps, c.pump) << "the run stopped at the pump that saw Cancel";
    f.ExpectIdle();
  }
}

// An offset read answered yes reads from the offset to the chip's end and no
// further, even when the loaded data leave DeviceSize whole.
TEST(Fwh, OffsetReadStopsAtTheChipsEnd) {
  HubFixture f("SST49LF003A");  // 0x60000: addresses past it reach no cell
  auto contents = f.chip->Contents();
  ASSERT_EQ(contents.size(), 0x60000u);
  for (uint32_t a = 0; a < contents.size(); ++a) contents[a] = static_cast<uint8_t>(a ^ (a >> 8));
  f.s.buf.BufferOffset = 0x5FF00;
  f.s.buf.DataLength = 0x10;
  f.ui.answers = {true};
  RunCommand(f.s, Command::Read);
  f.Expect("Odczytano OK", kPlain);
  for (uint32_t i = 0; i < 0x100; ++i) ASSERT_EQ(f.s.buf[i], contents[0x5FF00 + i]) << i;
  EXPECT_EQ(f.s.buf[0x100], 0xFF) << "nothing stored past the chip's end";
  EXPECT_EQ(f.board->FloatingLoads(), 0) << "no address past the chip was read";
  EXPECT_EQ(f.s.buf.DeviceSize, 0x60000u);
  f.ExpectIdle();
}

// The whole of a 4 Mbit W39V040A is read, its top 128 KiB (the boot block a
// BIOS keeps there) included.
TEST(Fwh, W39V040AIsReadToItsTop) {
  HubFixture f("W39V040A");
  auto contents = f.chip->Contents();
  ASSERT_EQ(contents.size(), 0x80000u);
  for (uint32_t a = 0; a < contents.size(); ++a) contents[a] = static_cast<uint8_t>(a * 5 + (a >> 16));
  RunCommand(f.s, Command::Read);
  f.Expect("Odczytano OK", kPlain);
  EXPECT_EQ(f.s.buf.DataLength, 0x80000u);
  EXPECT_TRUE(f.ChipHolds(0x80000));
  f.ExpectIdle();
}

// Both codes' six commands run this family's routines.
TEST(Fwh, DispatchRowsNameTheFamilysRoutines) {
  const RoutineFn want[2][6] = {
      {FwhRead, FwhIntelProgram, FwhVerify, FwhBlankCheck, FwhBlockErase, FwhIntelId},
      {FwhRead, FwhJedecProgram, FwhVerify, FwhBlankCheck, FwhChipErase, FwhJedecId},
  };
  for (int t = 0; t < 2; ++t) {
    for (int c = 0; c < 6; ++c) {
      SCOPED_TRACE(34 + t);
      const Entry e = DispatchEntry(DeviceTypeFromCode(34 + t), static_cast<Command>(c));
      EXPECT_EQ(e.kind, Entry::Routine);
      EXPECT_EQ(e.fn, want[t][c]);
    }
  }
}

}  // namespace
}  // namespace tilvar
