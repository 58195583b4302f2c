// I2C serial EEPROMs (DeviceType 1, 2, 40) on the virtual board against a
// data-sheet model of the chip: round trips, page writes, acknowledge
// polling, the slow SDE2526, write protect, an absent chip, cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "chips/i2c/i2c.h"
#include "chips/i2c/i2c_state.h"
#include "core/commands.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/i2c_eeprom.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

struct I2cFixture : test::BoardFixture {
  sim::I2cEepromModel* chip = nullptr;

  explicit I2cFixture(const std::string& caption, bool fitted = true) {
    hw::PowerDown(s.hw);
    M24C_Click(s, test::ItemOf(caption));
    if (fitted) {
      auto m = sim::MakeVirtualChip(s.record ? s.record->virtualChip : "");
      chip = dynamic_cast<sim::I2cEepromModel*>(m.get());
      Fit(std::move(m));
    }
    board->ClearLogs();
  }
  // A pattern with a different value in every byte of a 256-byte block and
  // across blocks, so a wrong block or word address shows.
  void LoadPattern(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 13 + 1);
    s.buf.DataLength = length;
  }
  void ExpectIdle() {
    EXPECT_TRUE(board->PoweredDown());
    ExpectNoViolations();
  }
  // The first address where the chip and the buffer differ, or -1.
  int64_t FirstDifference(uint32_t size) {
    for (uint32_t a = 0; a < size; ++a)
      if (chip->Contents()[a] != s.buf[a]) return a;
    return -1;
  }
};

TEST(I2c, ProgramVerifyReadRoundTripPerType) {
  struct Case {
    const char* caption;
    int32_t type;
  };
  const Case cases[] = {
      {"24C16", 1}, {"24C04", 1}, {"SDE2526", 1}, {"24C32     (32)", 2}, {"X24C01", 40}, {"AT24C01", 40}, {"85C92", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    I2cFixture f(c.caption);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    const uint32_t size = f.s.buf.DeviceSize;
    f.LoadPattern(size);  // DataLength == DeviceSize: the whole chip
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK   ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_FALSE(f.ui.Saw("Programator OK   ")) << "serial chips skip the programmer check";
    EXPECT_EQ(f.FirstDifference(size), -1);
    f.ExpectIdle();

    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK    ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    f.ExpectIdle();

    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0;
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, c.type == 2 ? "Odczytano OK  " : "Odczytano OK");
    EXPECT_EQ(f.FirstDifference(size), -1);
    EXPECT_EQ(f.s.buf.DataLength, size) << "a complete read fills the buffer";
    f.ExpectIdle();
  }
}

TEST(I2c, PageProgramWritesTheLoadedBytesAndPollsAfterEachPage) {
  struct Case {
    uint32_t dataLength;
    int writeCycles;
    uint32_t bytesWritten;
  };
  // The chip holds data: bytes past the file keep it, even inside the last page.
  for (const Case& c : {Case{0x0010, 1, 0x10}, Case{0x0FFF, 128, 0x0FFF}, Case{0x1000, 128, 0x1000}}) {
    SCOPED_TRACE(Format("DataLength 0x%X", c.dataLength));
    I2cFixture f("24C32     (32)");
    std::fill(f.chip->Contents().begin(), f.chip->Contents().end(), 0xC3);
    f.s.buf.Fill(0x5A);
    f.s.buf.DataLength = c.dataLength;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK   ");
    EXPECT_EQ(f.chip->WriteCycles(), c.writeCycles);
    uint32_t wrong = 0;
    for (uint32_t a = 0; a < 4096; ++a) wrong += f.chip->Contents()[a] != (a < c.bytesWritten ? 0x5A : 0xC3);
    EXPECT_EQ(wrong, 0u);
    f.ExpectIdle();
  }
}

TEST(I2c, PageLargerThanTheChipsRollsOverInsideItsPage) {
  // "24C512    (128)" sends 128-byte pages; a part with 64-byte pages wraps
  // the second half onto the first, which the verify then finds.
  I2cFixture f("24C512    (128)");
  auto config = sim::I2cPart("24C512 (128)");
  ASSERT_TRUE(config);
  config->pageSize = 64;
  auto m = std::make_unique<sim::I2cEepromModel>(*config);
  f.chip = m.get();
  f.Fit(std::move(m));
  f.LoadPattern(128);
  f.s.buf.DataLength = 128;
  RunCommand(f.s, Command::Program);
  // The page's read-back finds the first byte the wrap overwrote.
  EXPECT_EQ(f.ui.Last().text, MismatchText(0, f.s.buf[64], f.s.buf[0]));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.chip->Contents()[0], f.s.buf[64]);
  EXPECT_EQ(f.chip->Contents()[64], 0xFF);
  f.ExpectIdle();
}

TEST(I2c, WriteCycleThatNeverEndsGivesUpAfterThePollLimit) {
  struct Case {
    const char* caption;
    int stuckFrom;   // first write cycle that never ends
    int polls;       // unanswered polls before giving up
  };
  const Case cases[] = {
      {"24C02", 1, 11},  // first byte: counter starts at 0
      {"24C02", 2, 10},  // later bytes: counter restarts at 1
      {"24C32     (32)", 1, 11},
      {"24C32     (32)", 2, 11},  // every page starts at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " from cycle " + std::to_string(c.stuckFrom));
    I2cFixture f(c.caption);
    f.chip->SetWriteCycleTicks(500);  // a good cycle ends before the first poll
    f.chip->SetNeverFinishes(true, c.stuckFrom);
    f.LoadPattern(0x80);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, " Too many Retries - would not program");
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_EQ(f.chip->NacksWhileBusy(), c.polls);
    EXPECT_EQ(f.s.OperationFailed, 1);
    f.ExpectIdle();
  }
}

TEST(I2c, Sde2526NeedsTheSlowAcknowledge) {
  I2cFixture f("SDE2526");
  ASSERT_TRUE(f.s.profile.I2cOptionFlag) << "SlowAck set by the menu item";
  f.chip->Contents()[0] = 0x42;
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
  EXPECT_EQ(f.s.buf[0], 0x42);

  // The normal acknowledge phase samples before the part answers.
  f.s.profile.I2cOptionFlag = false;
  f.s.buf.DataLength = 0;
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(f.ui.Last().text, "Nie potwierdzono...  ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.s.buf.DataLength, 0u);
  f.ExpectIdle();
}

TEST(I2c, Pin7ShowsTheDrivenLevelAndHighBlocksWrites) {
  I2cFixture f("24C02");
  // Pin 7 starts low (normal read/write) and the buttons say so.
  EXPECT_FALSE(f.s.profile.Pin7Mode);
  EXPECT_TRUE(I2cOf(f.s).rbPin7Low_checked);
  EXPECT_FALSE(I2cOf(f.s).rbPin7High_checked);

  rbPin7HighClick(f.s);
  EXPECT_TRUE(I2cOf(f.s).rbPin7High_checked);
  EXPECT_FALSE(I2cOf(f.s).rbPin7Low_checked);
  f.s.buf.Fill(0x12);
  f.s.buf.DataLength = 0x100;
  RunCommand(f.s, Command::Program);
  // The chip acknowledges but keeps its contents; the read-back shows it.
  EXPECT_EQ(f.ui.Last().text, MismatchText(0, 0xFF, 0x12));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.chip->WritesBlockedByWp(), 1);
  EXPECT_EQ(f.chip->Contents()[0], 0xFF);
  f.ExpectIdle();

  rbPin7LowClick(f.s);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK   ");
  EXPECT_EQ(f.chip->Contents()[0xFF], 0x12);
}

TEST(I2c, AbsentChipNamesTheStepThatWasNotAcknowledged) {
  struct Case {
    const char* caption;
    Command command;
    const char* text;
  };
  const Case cases[] = {
      {"24C16", Command::Read, "Nie potwierdzono...  "},
      {"24C16", Command::Program, "Nie zapisano układu...    "},
      {"24C16", Command::Verify, "Brak układu + A10-A8"},
      {"24C512    (64)", Command::Read, "Odczyt niemożliwy    "},
      {"24C512    (64)", Command::Program, "Brak układu..."},
      {"24C512    (64)", Command::Verify, "Nie zapisano...     "},
      {"X24C01", Command::Read, "Nie odczytano...   "},
      {"X24C01", Command::Program, "Nie zapisano adresu "},
      {"X24C01", Command::Verify, "Nie odczytano...   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.text);
    I2cFixture f(c.caption, /*fitted=*/false);
    f.s.buf.Fill(0x33);
    f.s.buf.DataLength = c.command == Command::Read ? 0 : 0x10;
    RunCommand(f.s, c.command);
    EXPECT_EQ(f.ui.Last().text, c.text);
    EXPECT_EQ(f.ui.Last().kind, kError);
    // A failed read leaves the buffer's length as it was.
    if (c.command == Command::Read) {
      EXPECT_EQ(f.s.buf.DataLength, 0u);
    }
    f.ExpectIdle();
  }
}

TEST(I2c, VerifyReportsTheFirstDifference) {
  for (const char* caption : {"24C02", "24C32     (32)"}) {
    SCOPED_TRACE(caption);
    I2cFixture f(caption);
    f.chip->SetStuckBits(0x01, 0x00);
    f.s.buf.Fill(0xFF);
    f.s.buf[0] = 0xFE;  // matches, the next one does not
    f.s.buf.DataLength = 0x20;
    RunCommand(f.s, Command::Verify);
    EXPECT_EQ(f.ui.Last().text, MismatchText(1, 0xFE, 0xFF));
    EXPECT_FALSE(f.ui.Saw("Weryfikacja OK    "));
    f.ExpectIdle();
  }
}

TEST(I2c, CancelStopsProgramAndReadWithoutSuccess) {
  for (Command c : {Command::Program, Command::Read}) {
    SCOPED_TRACE(c == Command::Program ? "program" : "read");
    I2cFixture f("24C02");
    f.LoadPattern(0x10);
    f.ui.cancelAtPump = 3;  // the gauge's pump, then after bytes 0 and 1
    RunCommand(f.s, c);
    EXPECT_EQ(f.ui.Last().text, "Anulowano wykonanie ");
    EXPECT_EQ(f.ui.Last().kind, kError);
    if (c == Command::Program) {
      EXPECT_EQ(f.chip->WriteCycles(), 2);
      EXPECT_EQ(f.chip->Contents()[2], 0xFF);
    } else {
      EXPECT_EQ(f.s.buf.DataLength, 0x10u) << "a cancelled read does not mark the buffer full";
    }
    f.ExpectIdle();
  }
}

TEST(I2c, MenuItemsSetTypeSizePageAndSlowAck) {
  struct Case {
    int32_t tag;
    int32_t type;
    uint32_t size;
    int32_t page;
    bool slow;
  };
  const Case cases[] = {{201, 1, 128, 4, false},    {205, 1, 2048, 16, false}, {221, 1, 256, 8, true},
                        {304, 2, 32768, 64, false}, {306, 2, 65536, 128, false}, {101, 40, 128, 4, false}};
  test::BoardFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("Tag %d", c.tag));
    M24C_Click(f.s, test::ItemOf(Handler::M24C, c.tag));
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    EXPECT_EQ(f.s.profile.SectorSize, c.page);
    EXPECT_EQ(f.s.profile.I2cOptionFlag, c.slow);
    EXPECT_TRUE(f.s.profile.SerialDevice);
    EXPECT_FALSE(f.s.controls.edOffset_enabled);
    EXPECT_EQ(f.s.profile.ChipPackage, 240);
  }
}

}  // namespace
}  // namespace tilvar
