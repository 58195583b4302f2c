// MCS-51, AVR and MCS-48/41 microcontrollers on the virtual board against
// data-sheet models: round trips, addressing, the write-cycle escalation,
// lock levels, fuses, signatures, blank checks, errors and Cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chips/avr/avr.h"
#include "chips/mcs51/mcs51_state.h"
#include "chips/avr/avr_state.h"
#include "chips/mcs48/mcs48.h"
#include "chips/common/id_values.h"
#include "chips/common/mcu_common.h"
#include "chips/mcs51/mcs51.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/family.h"
#include "core/report.h"
#include "core/settings.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/avr.h"
#include "sim/models/mcs48.h"
#include "sim/models/mcs51.h"
#include "support/fixture.h"
#include "support/leaf_fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

// A chip chosen from the device menu by its caption, with its virtual chip.
struct McuFixture : test::LeafFixture<> {
  using LeafFixture::LeafFixture;
  void Pattern(uint32_t length, uint32_t at = 0) {
    for (uint32_t i = 0; i < length; ++i) s.buf[at + i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 13 + 1);
  }
  void RunToolNamed(const char* name) {
    const Tool* t = FindTool(s, name);
    ASSERT_NE(t, nullptr) << name;
    RunTool(s, *t);
  }
};

// ------------------------------------------------------------------ MCS-51

TEST(Mcs51, ProgramVerifyReadRoundTrips) {
  struct Case {
    const char* caption;
    int pulsesNeeded;  // 0: the part's own
  };
  const Case cases[] = {{"AT89C51       (4KB)", 0},  {"P87C51          (4KB)", 25}, {"AT89S53       (12KB)", 0},
                        {"AT89C55WD (20KB/6.5V)", 0}, {"AT89C2051", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    McuFixture f(c.caption);
    if (c.pulsesNeeded) f.As<sim::Mcs51Model>()->SetPulsesNeeded(c.pulsesNeeded);
    const uint32_t size = f.s.buf.DeviceSize;
    f.Pattern(size);
    f.s.buf.DataLength = size;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK   ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_TRUE(f.ui.Saw("Weryfikacja OK  "));
    uint32_t wrong = 0;
    for (uint32_t a = 0; a < size; ++a) wrong += f.chip->Contents()[a] != f.s.buf[a];
    EXPECT_EQ(wrong, 0u);
    f.ExpectIdle();

    std::vector<uint8_t> image(f.s.buf.data(), f.s.buf.data() + size);
    f.s.buf.Fill(0);
    f.s.buf.DataLength = 0;
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, "Odczyt OK     ");
    EXPECT_EQ(f.s.buf.DataLength, size);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), f.s.buf.data()));
    f.ExpectIdle();
  }
}

TEST(Mcs51, TheBoardOrderPermutation) {
  EXPECT_EQ(ToBoardOrder(0x01), 0x80);
  EXPECT_EQ(ToBoardOrder(0x04), 0x01);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(FromBoardOrder(ToBoardOrder(static_cast<uint8_t>(x))), x);
}

TEST(Mcs51, AddressBit15TravelsAsBit19) {
  // The P89C51RD2 item (64 KiB): its width of 19 puts the top bit at 0x80000.
  test::BoardFixture f;
  hw::PowerDown(f.s.hw);
  muMCS51_Click(f.s, test::ItemOf("P89C51RD2   (64KB)"));
  EXPECT_EQ(f.s.hw.AddressBits, 19);
  EXPECT_EQ(f.s.hw.AddressTopBit, 0x80000u);
  auto m = sim::MakeVirtualChip("P89C51RD2");
  m->Contents()[0x9234] = 0x5A;
  m->Contents()[0x1234] = 0xA5;
  f.Fit(std::move(m));
  hw::PowerUp(f.s.hw);
  EXPECT_EQ(Mcs51ReadByte(f.s, 0x9234), 0x5A);
  EXPECT_EQ(f.board->AddressRegister() & 0xFFFFF, 0x81234u | 0x60000u);
  EXPECT_EQ(Mcs51ReadByte(f.s, 0x7FFF), 0xFF);
  EXPECT_EQ(f.board->AddressRegister() & 0xFFFFF, 0x7FFFu | 0x60000u);
  EXPECT_EQ(Mcs51ReadByte(f.s, 0x1234), 0xA5);
  hw::PowerDown(f.s.hw);
  EXPECT_TRUE(f.board->Violations().empty());
}

// Times at which PROG goes low (C3 set with the supply on).
std::vector<int64_t> ProgEdges(const sim::Board& b) {
  std::vector<int64_t> t;
  uint8_t ctl = 0;
  for (const auto& e : b.Trace()) {
    if (e.read || e.reg != hw::Reg::Control) continue;
    if ((e.value & 0x0C) == 0x0C && !(ctl & 0x08)) t.push_back(e.time);
    ctl = e.value;
  }
  return t;
}

TEST(Mcs51, AByteThatNeedsThreeAttemptsWaitsLongerEachTime) {
  McuFixture f("AT89C51       (4KB)");
  f.As<sim::Mcs51Model>()->SetPulsesNeeded(3);
  f.s.buf[0] = 0x12;
  f.s.buf[1] = 0x34;
  f.s.buf.DataLength = 2;
  f.board->EnableTrace(true);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK   ");
  const auto t = ProgEdges(*f.board);
  ASSERT_GE(t.size(), 6u);
  const int64_t g1 = t[1] - t[0], g2 = t[2] - t[1], g4 = t[4] - t[3], g5 = t[5] - t[4];
  EXPECT_EQ(g2 - g1, 100) << "tWC + 100 on the second retry";
  EXPECT_EQ(g4, g1) << "the next byte starts again at tWC";
  EXPECT_EQ(g5, g2);
  EXPECT_EQ(Mcs51Of(f.s).Mcs51Twc, 2400) << "tWC restored";
  f.ExpectIdle();
}

TEST(Mcs51, AChipThatNeverTakesTheByteIsReportedAfterElevenAttempts) {
  McuFixture f("AT89C52       (8KB)");
  f.As<sim::Mcs51Model>()->SetStuckBits(0x01, 0x01);
  f.s.buf[0] = 0xFE;
  f.s.buf.DataLength = 1;
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, MismatchText(0, 0xFF, 0xFE));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_EQ(Mcs51Of(f.s).Mcs51Twc, 2400);
  f.ExpectIdle();
}

TEST(Mcs51, LockLevelsAndWhatTheLockedChipShows) {
  struct Case {
    const char* caption;
    int level;
    int bits;           // lock bits the chip then holds
    const char* shown;  // the lock-bit display afterwards
    bool readBlocked;
  };
  // Every level on each way the lock bits are written: one bit a cycle
  // (40-pin), one cycle with the bits in the data (AT89S), the 20-pin modes.
  const Case cases[] = {
      {"AT89C51       (4KB)", 1, 1, "Nie mogę odczytać bit blokady", false},
      {"AT89C51       (4KB)", 2, 3, "Nie mogę odczytać bit blokady", true},
      {"AT89C51       (4KB)", 3, 7, "Nie mogę odczytać bit blokady", true},
      {"AT89S53       (12KB)", 1, 1, "  Bit 1,2,3 (D2,1,0) = 100", false},
      {"AT89S53       (12KB)", 2, 3, "  Bit 1,2,3 (D2,1,0) = 110", true},
      {"AT89S53       (12KB)", 3, 7, "  Bit 1,2,3 (D2,1,0) = 111", true},
      {"AT89C55WD (20KB/6.5V)", 1, 1, " Bit 1,2,3 (D2,3,4) = 100", false},
      {"AT89C55WD (20KB/6.5V)", 2, 3, " Bit 1,2,3 (D2,3,4) = 110", true},
      {"AT89C55WD (20KB/6.5V)", 3, 7, " Bit 1,2,3 (D2,3,4) = 111", true},
      {"AT89C2051", 1, 1, "Nie mogę odczytać bit blokady", false},
      {"AT89C2051", 2, 3, "Nie mogę odczytać bit blokady", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " level " + std::to_string(c.level));
    McuFixture f(c.caption);
    f.Pattern(64);
    f.s.buf.DataLength = 64;
    RunCommand(f.s, Command::Program);
    ASSERT_EQ(f.ui.Last().kind, kSuccess);
    f.s.controls.mcs51_ModeLock = c.level;
    f.RunToolNamed("lock");
    EXPECT_EQ(f.ui.Last().text, "Bit blokady    ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    const int bits = f.s.profile.DeviceType == DeviceType::Mcs51Pin20 ? dynamic_cast<sim::At89Cx051Model*>(f.chip)->LockBits()
                                                   : f.As<sim::Mcs51Model>()->LockBits();
    EXPECT_EQ(bits, c.bits);
    f.RunToolNamed("read-lock");
    EXPECT_EQ(Mcs51Of(f.s).edRdLB, c.shown);
    // Programming is refused from level 1 on, reading from level 2 on.
    f.s.buf[0] = 0x00;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().kind, kError);
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.s.buf[1] == 0xFF, c.readBlocked);
    f.ExpectIdle();
  }
}

TEST(Mcs51, ATwentyPinLockLevelThreeIsRefused) {
  McuFixture f("AT89C2051");
  EXPECT_FALSE(Mcs51Of(f.s).rbLock123_enabled);
  f.s.controls.mcs51_ModeLock = 3;
  f.RunToolNamed("lock");
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_FALSE(f.ui.Saw("Bit blokady    "));
  EXPECT_EQ(dynamic_cast<sim::At89Cx051Model*>(f.chip)->LockBits(), 0);
  f.ExpectIdle();
}

TEST(Mcs51, AutoLockReportsTheLockOnlyWhenOneIsWritten) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    McuFixture f("AT89C51       (4KB)");
    Mcs51Of(f.s).cbAutoLockBit = true;
    f.s.controls.mcs51_ModeLock = level;
    f.Pattern(16);
    f.s.buf.DataLength = 16;
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, level ? "Zaprogramowano z blokadą    " : "Zaprogramowano OK   ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_EQ(f.As<sim::Mcs51Model>()->LockBits(), level);
    f.ExpectIdle();
  }
}

TEST(Mcs51, AutoEraseClearsAProgrammedChipFirst) {
  McuFixture f("AT89C51       (4KB)");
  auto* m = f.As<sim::Mcs51Model>();
  for (uint32_t a = 0; a < 4096; ++a) m->Contents()[a] = 0x00;
  m->SetLockBits(1);
  Mcs51Of(f.s).cbAutoErase = true;
  f.Pattern(32);
  f.s.buf.DataLength = 32;
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK   ");
  EXPECT_EQ(m->ErasesDone(), 1);
  EXPECT_EQ(m->Contents()[100], 0xFF);
  f.ExpectIdle();
}

TEST(Mcs51, TripleEraseKeepsTheSupplyOnThroughEachEraseCycle) {
  McuFixture f("AT89C55WD (20KB/6.5V)");
  auto* m = f.As<sim::Mcs51Model>();
  m->Contents()[5] = 0x00;
  RunCommand(f.s, Command::Erase);
  EXPECT_EQ(m->ErasesDone(), 3);
  EXPECT_EQ(m->Contents()[5], 0xFF);
  EXPECT_TRUE(f.board->PoweredDown());
  // The sheet's 200-500 ns erase pulse is shorter than one port access: the
  // only rule the run breaks, and one the board cannot keep.
  for (const auto& v : f.board->Violations()) {
    EXPECT_NE(v.find("chip erase "), std::string::npos) << v;
    EXPECT_NE(v.find("tGLGH max"), std::string::npos) << v;
  }
  f.board->ClearLogs();
}

TEST(Mcs51, SignaturesNameTheChip) {
  struct Case {
    const char* caption;
    const char* name;
  };
  const Case cases[] = {{"AT89C51       (4KB)", "AT89C51"}, {"AT89S53       (12KB)", "AT89S53"},
                        {"AT89C51RC  (32KB/6.5V)", "AT89C51"}, {"AT89C2051", "AT89C2051"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    McuFixture f(c.caption);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.s.idPanel.edManufacID, " 0x1E");
    EXPECT_NE(f.s.idPanel.edDeviceName.find(c.name), std::string::npos) << f.s.idPanel.edDeviceName;
    f.ExpectIdle();
  }
}

TEST(Mcs51, BlankCheckFindsTheFirstWrittenByte) {
  for (const char* caption : {"AT89C52       (8KB)", "AT89C4051"}) {
    SCOPED_TRACE(caption);
    McuFixture f(caption);
    RunCommand(f.s, Command::Blank);
    EXPECT_EQ(f.ui.Last().text, "Układ nie zapisany      ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    f.chip->Contents()[0x123] = 0x7F;
    RunCommand(f.s, Command::Blank);
    EXPECT_EQ(f.ui.Last().text, "Układ jest zapisany ($0123)");
    EXPECT_EQ(f.ui.Last().kind, kError);
    f.ExpectIdle();
  }
}

TEST(Mcs51, EachSpiChoiceWritesItsOwnByte) {
  McuFixture f("AT89S53       (12KB)");
  EXPECT_TRUE(Mcs51Of(f.s).cbMCS51spi_visible);
  auto* m = f.As<sim::Mcs51Model>();
  Mcs51Of(f.s).rbMCS51SPIoff = true;
  f.RunToolNamed("spi");
  EXPECT_EQ(f.ui.Last().text, "Funkcja SPI nieaktywna    ");
  EXPECT_TRUE(m->SpiDisabled());
  Mcs51Of(f.s).rbMCS51SPIoff = false;
  f.RunToolNamed("spi");
  EXPECT_EQ(f.ui.Last().text, "Funkcja SPI aktywna     ");
  EXPECT_FALSE(m->SpiDisabled());
  f.ExpectIdle();
}

TEST(Mcs51, StoredCode39ReselectsTheFortyPinPartOfItsTag) {
  test::SessionFixture f;
  MemorySettingsStore st;
  st.Put("Epr_eep", 39);
  st.Put("Epr_DeviceID", 2);
  LoadSettings(f.s, st);
  EXPECT_EQ(Code(f.s.profile.DeviceType), 10);
  EXPECT_EQ(f.s.buf.DeviceSize, 4096u);
  EXPECT_EQ(f.s.controls.edDevice, "AT89C51       (4KB)");
}

// --------------------------------------------------------------------- AVR

TEST(Avr, FlashAndEepromRoundTrips) {
  for (const char* caption : {"AT90S1200   DIP20", "AT90S8515   DIP40"}) {
    SCOPED_TRACE(caption);
    McuFixture f(caption);
    auto* m = f.As<sim::AvrModel>();
    const uint32_t size = f.s.buf.DeviceSize, ee = AvrOf(f.s).AvrEepromSize;
    f.Pattern(size);
    f.Pattern(ee, 0x40000);
    for (uint32_t j = 0; j < ee; ++j) f.s.buf[0x40000 + j] = static_cast<uint8_t>(j * 3 + (j >> 8) * 101);
    f.s.buf.DataLength = size;
    f.s.buf.EepromDataLength = ee;  // as a file holding both memories loads
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_TRUE(std::equal(m->Flash().begin(), m->Flash().end(), f.s.buf.data()));
    EXPECT_TRUE(std::equal(m->Eeprom().begin(), m->Eeprom().end(), f.s.buf.data() + 0x40000));
    f.ExpectIdle();

    std::vector<uint8_t> flash(m->Flash().begin(), m->Flash().end()), eeprom(m->Eeprom().begin(), m->Eeprom().end());
    f.s.buf.Fill(0);
    f.s.buf.DataLength = 0;
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, "Odczytano OK  ");
    EXPECT_EQ(f.s.buf.DataLength, size);
    EXPECT_TRUE(std::equal(flash.begin(), flash.end(), f.s.buf.data()));
    EXPECT_TRUE(std::equal(eeprom.begin(), eeprom.end(), f.s.buf.data() + 0x40000));
    EXPECT_EQ(f.s.buf[0x40000 + ee], 0xFF) << "nothing past the EEPROM";
    f.ExpectIdle();
  }
}

TEST(Avr, FlashWord0x123IsLoadedCommandLowHighThenData) {
  McuFixture f("AT90S8515   DIP40");
  AvrPowerUp(f.s);
  f.board->EnableTrace(true);
  AvrWriteFlashWord(f.s, 0x123, 0xC3, 0x5A);
  std::vector<uint8_t> loads;
  uint8_t ctl = 0;
  for (const auto& e : f.board->Trace()) {
    if (e.read) continue;
    if (e.reg == hw::Reg::Control) ctl = e.value;
    // The bytes put on the bus for an XTAL1 load: data writes in bus mode.
    if (e.reg == hw::Reg::Data && (ctl & 0x02)) loads.push_back(FromBoardOrder(e.value));
  }
  EXPECT_EQ(loads, (std::vector<uint8_t>{0x10, 0x23, 0x01, 0xC3, 0x5A}));
  hw::PowerDown(f.s.hw);
  EXPECT_EQ(f.As<sim::AvrModel>()->Flash()[0x246], 0xC3);
  EXPECT_EQ(f.As<sim::AvrModel>()->Flash()[0x247], 0x5A);
  f.ExpectIdle();
}

TEST(Avr, FuseAndLockRuns) {
  McuFixture f("AT90S4433   DIP28");
  EXPECT_EQ(f.s.controls.lbAdapter, "  AVR DIP28  ");
  EXPECT_EQ(AvrOf(f.s).cbFbit0_caption, "CKSEL0");
  AvrFuseBox(f.s, 5, false);
  EXPECT_EQ(AvrOf(f.s).FuseValue, 0xDF);
  EXPECT_EQ(AvrOf(f.s).edEPRFuse, " 0xDF");
  f.RunToolNamed("avr-fuse");
  EXPECT_EQ(f.ui.Last().text, "Wypalenie bitu       ");
  EXPECT_EQ(f.As<sim::AvrModel>()->Fuses() & 0x3F, 0x1F);

  f.Pattern(64);
  f.s.buf.DataLength = 64;
  RunCommand(f.s, Command::Program);
  ASSERT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
  AvrOf(f.s).LockMode = 3;
  f.RunToolNamed("avr-lock");
  EXPECT_EQ(f.ui.Last().text, "Blokada bitu         ");
  EXPECT_EQ(f.As<sim::AvrModel>()->LockBits(), 0xF9);
  RunCommand(f.s, Command::GetId);
  EXPECT_EQ(f.s.idPanel.edLockMode, " 3 Tryb blokady");
  EXPECT_EQ(f.s.idPanel.edDeviceName, " AT90S/LS4433");
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.ui.Last().kind, kError) << "lock mode 3 stops verifying";
  f.ExpectIdle();
}

TEST(Avr, AFlashDifferenceIsShownAsTheChipHoldsTheWordAndEndsTheVerify) {
  McuFixture f("AT90S2313   DIP20");
  auto* m = f.As<sim::AvrModel>();
  m->Contents()[4] = 0x34;
  m->Contents()[5] = 0x12;
  f.s.buf.Fill(0xFF);
  f.s.buf.DataLength = 8;
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.ui.Last().text, MismatchWordText(2, 0x1234, 0xFFFF));
  EXPECT_EQ(f.ui.Last().kind, kError);
  for (const auto& c : f.ui.captions) EXPECT_EQ(c.find("EEPROM"), std::string::npos) << c;
  f.ExpectIdle();
}

TEST(Avr, BlankCheckAndErase) {
  McuFixture f("AT90S8515   DIP40");
  auto* m = f.As<sim::AvrModel>();
  RunCommand(f.s, Command::Blank);
  EXPECT_EQ(f.ui.Last().text, "Układ pusty    ");
  m->Contents()[0x11] = 0xFE;
  m->SetLockBits(0xFD);  // programming locked, reading still allowed
  RunCommand(f.s, Command::Blank);
  EXPECT_EQ(f.ui.Last().text, "Układ zapisany ($0010)     ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  RunCommand(f.s, Command::Erase);
  EXPECT_EQ(m->ChipErases(), 1);
  EXPECT_EQ(m->LockBits(), 0xFF);
  RunCommand(f.s, Command::Blank);
  EXPECT_EQ(f.ui.Last().text, "Układ pusty    ");
  f.ExpectIdle();
}

TEST(Avr, AnEepromDifferenceIsReportedAtItsBufferIndexAfterTheFlashMatched) {
  McuFixture f("AT90S2313   DIP20");
  auto* m = f.As<sim::AvrModel>();
  f.s.buf.Fill(0xFF);
  f.s.buf.DataLength = 8;
  f.s.buf.EepromDataLength = 128;  // as a file with EEPROM records would
  m->Eeprom()[5] = 0x42;
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.ui.Last().text, MismatchText(0x40005, 0x42, 0xFF));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_TRUE(f.ui.Saw("Weryfikacja ( EEPROM )"));
  f.ExpectIdle();
}

TEST(Avr, ACancelInTheFlashSkipsTheEeprom) {
  for (Command c : {Command::Read, Command::Verify, Command::Program}) {
    SCOPED_TRACE(static_cast<int>(c));
    McuFixture f("AT90S2313   DIP20");
    f.s.buf.Fill(0xFF);
    f.s.buf.DataLength = 64;
    f.ui.cancelAtPump = f.ui.pumps + 6;
    RunCommand(f.s, c);
    EXPECT_EQ(f.ui.Last().text, "Anulowano wykonanie ");
    for (const auto& cap : f.ui.captions) EXPECT_EQ(cap.find("EEPROM"), std::string::npos) << cap;
    f.ExpectIdle();
  }
}

// ------------------------------------------------------------------ MCS-48

TEST(Mcs48, D8749RoundTripAcrossTheBankStep) {
  McuFixture f("D8749H  Vpp= 21V");
  EXPECT_FALSE(f.s.controls.edOffset_enabled);
  EXPECT_EQ(f.s.controls.lbAdapter, "  MCS-48  ");
  const uint32_t size = f.s.buf.DeviceSize;
  ASSERT_EQ(size, 2048u);
  RunCommand(f.s, Command::Blank);
  EXPECT_EQ(f.ui.Last().text, "Układ pusty  ");
  f.Pattern(size);
  f.s.buf.DataLength = size;
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(f.ui.Last().kind, kSuccess);
  EXPECT_TRUE(std::equal(f.chip->Contents().begin(), f.chip->Contents().end(), f.s.buf.data()));
  f.ExpectIdle();
  std::vector<uint8_t> image(f.s.buf.data(), f.s.buf.data() + size);
  f.s.buf.Fill(0xEE);
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
  EXPECT_TRUE(std::equal(image.begin(), image.end(), f.s.buf.data()));
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
  RunCommand(f.s, Command::Blank);
  EXPECT_EQ(f.ui.Last().kind, kError);
  f.ExpectIdle();
}

// EA dropped for 30000 ticks and raised again in the middle of a run.
int BankSteps(const sim::Board& b) {
  int steps = 0;
  int64_t off = -1;
  uint8_t ctl = 0x01;
  for (const auto& e : b.Trace()) {
    if (e.read || e.reg != hw::Reg::Control) continue;
    const bool supply = e.value & 0x04;
    if (supply && !(ctl & 0x01) && (e.value & 0x01)) off = e.time;
    if (supply && (ctl & 0x01) && !(e.value & 0x01) && off >= 0 && e.time - off >= 30000) ++steps;
    if (!supply) off = -1;
    ctl = e.value;
  }
  return steps;
}

TEST(Mcs48, EveryRunStepsBanksOnceAfterAddress1023AndOnlyOnTwoKilobyteParts) {
  for (const char* caption : {"D8748H  Vpp= 21V", "D8749H  Vpp= 21V"}) {
    McuFixture f(caption);
    const int want = f.s.buf.DeviceSize > 1024 ? 1 : 0;
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = f.s.buf.DeviceSize;
    for (Command c : {Command::Read, Command::Verify, Command::Blank, Command::Program}) {
      SCOPED_TRACE(std::string(caption) + " command " + std::to_string(static_cast<int>(c)));
      f.board->ClearTrace();
      f.board->EnableTrace(true);
      RunCommand(f.s, c);
      f.board->EnableTrace(false);
      EXPECT_EQ(f.ui.Last().kind, c == Command::Read ? kPlain : kSuccess) << f.ui.Last().text;
      // The program run's closing verify steps once more.
      EXPECT_EQ(BankSteps(*f.board), c == Command::Program ? 2 * want : want);
    }
    f.ExpectIdle();
  }
}

TEST(Mcs48, ARomPartIsReadAndVerifiedButNotProgrammed) {
  McuFixture f("P8048AH  Vpp= 15V");
  EXPECT_EQ(Code(f.s.profile.DeviceType), 29);
  EXPECT_EQ(DispatchEntry(DeviceType::Mcs48Rom, Command::Program).kind, Entry::Nothing);
  EXPECT_EQ(DispatchEntry(DeviceType::Mcs48Rom, Command::Blank).kind, Entry::M1);
  f.Pattern(1024);
  std::copy(f.s.buf.data(), f.s.buf.data() + 1024, f.chip->Contents().begin());
  f.s.buf.Fill(0x00);
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
  EXPECT_TRUE(std::equal(f.chip->Contents().begin(), f.chip->Contents().end(), f.s.buf.data()));
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
  f.ExpectIdle();
}

TEST(Mcs48, SelectingShowsTheVoltageAndInterferenceBoxes) {
  McuFixture f("D8748H  Vpp= 21V", false);
  test::BoardFixture g;
  const Catalogue& c = Catalogue::Get();
  const int i = c.Find("P8049AH  Vpp= 15V").index;
  Select(g.s, c.At(i).handler, c.Item(i));
  ASSERT_EQ(g.ui.boxes.size(), 2u);
  EXPECT_EQ(g.ui.boxes[0].rfind("Układ D8748/8749 wymaga Vea=18V", 0), 0u);
  EXPECT_EQ(g.ui.boxes[1].rfind("Wyłącz programy", 0), 0u);
  EXPECT_EQ(Code(g.s.profile.DeviceType), 29);
}

TEST(Mcs48, AFailedByteIsReportedAtTheAddressProgrammed) {
  McuFixture f("D8748H  Vpp= 21V");
  f.As<sim::Mcs48Model>()->SetStuckBits(0x80, 0x00);
  f.s.buf.Fill(0x00);
  f.s.buf[3] = 0x81;
  f.s.buf.DataLength = 8;
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, MismatchText(3, 0x01, 0x81));
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_EQ(f.As<sim::Mcs48Model>()->ProgramPulses(), 3 + 10);
  f.ExpectIdle();
}

// A difference found with the chip in program mode: EA goes back to normal
// before the report powers down, so the power-down's strobe step is no PROG
// pulse and the chip keeps its contents.
// PROG falling (control bit 3 cleared) with the supply on and EA raised
// (control bit 0 cleared).
int ProgFallsWithEaRaised(const sim::Board& b) {
  int falls = 0;
  uint8_t ctl = 0;
  for (const auto& e : b.Trace()) {
    if (e.read || e.reg != hw::Reg::Control) continue;
    if ((ctl & 0x08) && !(e.value & 0x08) && (e.value & 0x04) && !(e.value & 0x01)) ++falls;
    ctl = e.value;
  }
  return falls;
}

TEST(Mcs48, ADifferenceLeavesProgramModeBeforeThePowerDown) {
  for (Command c : {Command::Verify, Command::Blank}) {
    SCOPED_TRACE(static_cast<int>(c));
    McuFixture f("D8748H  Vpp= 21V");
    auto* m = f.As<sim::Mcs48Model>();
    m->Contents()[2] = 0x5A;
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 8;
    f.board->EnableTrace(true);
    RunCommand(f.s, c);
    EXPECT_EQ(f.ui.Last().text, MismatchText(2, 0x5A, 0x00));
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_EQ(ProgFallsWithEaRaised(*f.board), 0);
    EXPECT_EQ(m->ProgramPulses(), 0);
    EXPECT_EQ(m->Contents()[2], 0x5A);
    EXPECT_EQ(m->Contents()[0], 0x00);
    f.ExpectIdle();
  }
}

// The MCS-48 read clears the buffer with 0x00 and names the buffer in the
// title; the MCS-51 and AVR reads clear it with 0xFF and leave the title.
TEST(Mcu, EachReadClearsTheBufferItsWayAndTitlesAsItsFamilyDoes) {
  struct Case {
    const char* caption;
    uint8_t fill;
    bool titled;
  };
  const Case cases[] = {{"D8748H  Vpp= 21V", 0x00, true}, {"AT89C2051", 0xFF, false}, {"AT90S1200   DIP20", 0xFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    McuFixture f(c.caption);
    f.s.buf.Fill(0x77);
    f.s.controls.title.clear();
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.s.buf[f.s.buf.DeviceSize], c.fill);
    EXPECT_EQ(f.s.controls.title.find(" Bufor") != std::string::npos, c.titled) << f.s.controls.title;
    EXPECT_EQ(f.s.buf.DataLength, f.s.buf.DeviceSize);
    f.ExpectIdle();
  }
}

// The 20-pin counter steps once a byte, not once a read: a byte that reads
// different ten times is reported at its own address.
TEST(Mcs51, ATwentyPinDifferenceIsReportedAtItsAddress) {
  McuFixture f("AT89C2051");
  f.s.buf.Fill(0xFF);
  f.s.buf.DataLength = 0x200;
  f.chip->Contents()[0x123] = 0x3C;
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.ui.Last().text, MismatchText(0x123, 0x3C, 0xFF));
  EXPECT_EQ(f.ui.Last().kind, kError);
  f.ExpectIdle();
}

// ----------------------------------------------------------------- records

// The ID run on the virtual board shows the leaf's own chip's signature:
// these parts once answered another part's (the U part as the AT89C1051, the
// Intel and Philips EPROMs each with one code for the whole group).
TEST(McuRecords, TheIdRunShowsTheLeafsOwnSignature) {
  struct Case {
    const char* caption;
    uint8_t maker, device, third;
  };
  const Case cases[] = {
      {"AT89C1051U", 0x1E, 0x12, 0xFF},         {"i87x51   (4KB)", 0x89, 0x57, 0xFF},
      {"i87x54   (16KB)", 0x89, 0x58, 0xFF},    {"i87C51FC", 0x15, 0x92, 0xFF},
      {"P87C52          (8KB)", 0x15, 0x97, 0xFF}, {"P87C524        (16KB)", 0x15, 0x9D, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    McuFixture f(c.caption);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.s.idPanel.edManufacID, Format(" 0x%.2X", c.maker));
    EXPECT_EQ(f.s.idPanel.edDeviceID, Format(" 0x%.2X", c.device));
    EXPECT_EQ(IdValuesOf(f.s).Mcs51Signature3, c.third);
    f.ExpectIdle();
  }
}

// What the selection copies from the record, where the old per-Tag rows
// differed: the fixed address width, the pulses, the erase and the adapter.
TEST(McuRecords, SelectionCopiesTheRecord) {
  struct Case {
    const char* caption;
    int32_t type;
    uint32_t size;
    int addressBits;
    int32_t twp, twc, pulses, tWPe;
    const char* adapter;
  };
  const Case cases[] = {
      {"AT89C51RC  (32KB/6.5V)", 10, 32768, 18, 5, 80, 1, 3, ""},
      {"SST89C58     (32KB)", 10, 32768, 19, 110, 2400, 1, 25000, ""},
      {"P87C524        (16KB)", 10, 16384, 18, 110, 2400, 25, 25000, ""},
      {"AT89C1051U", 11, 1024, 18, 80, 2400, 1, 25000, ""},
      {"AT90S4434   DIP40", 14, 4096, 18, 20, 1500, 0, 0, "  AVR DIP40  "},
      {"P8050AH  Vpp= 15V", 29, 4096, 8, 55000, 20000, 0, 0, "  MCS-48  "},
      {"P8741H  Vpp= 21V", 28, 1024, 8, 55000, 20000, 0, 0, "  MCS-48  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    McuFixture f(c.caption, false);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    EXPECT_EQ(f.s.hw.AddressBits, c.addressBits);
    EXPECT_EQ(f.s.profile.ProgramPulseTicks, c.twp);
    EXPECT_EQ(f.s.profile.WriteCycleTicks, c.twc);
    EXPECT_EQ(f.s.controls.lbAdapter, c.adapter);
    if (c.type == 10 || c.type == 11) {
      EXPECT_EQ(Mcs51Of(f.s).Pulses, c.pulses);
      EXPECT_EQ(Mcs51Of(f.s).tWPe, c.tWPe);
      EXPECT_EQ(Mcs51Of(f.s).PinCount, c.type == 10 ? 40 : 20);
    }
  }
}

// ------------------------------------------------------------------ Cancel

TEST(Mcu, CancelEndsEveryLongRun) {
  struct Case {
    const char* caption;
    Command command;
    const char* text;
  };
  const Case cases[] = {
      {"AT89C51       (4KB)", Command::Read, "Anulowano wykonanie "},
      {"AT89C51       (4KB)", Command::Verify, "Anulowano wykonanie "},
      {"AT89C2051", Command::Program, "Anulowano wykonanie "},
      {"AT89C51       (4KB)", Command::Blank, "Anulowano wykonanie       "},
      {"AT90S8515   DIP40", Command::Read, "Anulowano wykonanie "},
      {"AT90S8515   DIP40", Command::Program, "Anulowano wykonanie "},
      {"AT90S8515   DIP40", Command::Verify, "Anulowano wykonanie "},
      {"AT90S8515   DIP40", Command::Blank, "Anulowano test układu     "},
      {"D8749H  Vpp= 21V", Command::Read, "Anulowano odczyt "},
      {"D8749H  Vpp= 21V", Command::Program, "Anulowano wykonanie "},
      {"D8749H  Vpp= 21V", Command::Verify, "Anulowano wykonanie "},
      {"D8749H  Vpp= 21V", Command::Blank, "Anulowano wykonanie "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " command " + std::to_string(static_cast<int>(c.command)));
    McuFixture f(c.caption);
    f.s.buf.Fill(0xFF);
    f.s.buf.DataLength = f.s.profile.DeviceType == DeviceType::Mcs48 ? 0 : 64;
    if (f.s.profile.DeviceType == DeviceType::Mcs48) {
      f.s.buf.Fill(0x00);
      f.s.buf.DataLength = 64;
    }
    f.ui.cancelAtPump = f.ui.pumps + 6;
    RunCommand(f.s, c.command);
    EXPECT_EQ(f.ui.Last().text, c.text);
    EXPECT_EQ(f.ui.Last().kind, kError);
    if (f.s.profile.DeviceType != DeviceType::Mcs48 || c.command != Command::Read) {
      EXPECT_EQ(f.s.OperationFailed, 1);
    }
    if (c.command == Command::Read) {
      EXPECT_EQ(f.s.buf.DataLength, 64u) << "a cancelled read leaves the buffer as loaded";
    }
    f.ExpectIdle();
  }
}

// The timing read-outs show the MCS-51 and AVR parts' own pair, which the
// track bars move with the common one; other chips show the common pair.
TEST(Mcu, TimingReadoutsShowTheFamilysOwnPair) {
  struct Case {
    const char* caption;
    bool ownPair;
  };
  const Case cases[] = {{"AT89C51       (4KB)", true}, {"AT90S2313   DIP20", true}, {"27C256", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    McuFixture f(c.caption);
    const hw::TimingPair selected = ShownTiming(f.s);
    f.s.profile.ProgramPulseTicks = 7;
    f.s.profile.WriteCycleTicks = 8;
    EXPECT_EQ(ShownTiming(f.s).twp, c.ownPair ? selected.twp : 7);
    EXPECT_EQ(ShownTiming(f.s).twc, c.ownPair ? selected.twc : 8);
    SetTrackTiming(f.s, true, 333);
    SetTrackTiming(f.s, false, 4444);
    EXPECT_EQ(ShownTiming(f.s).twp, 333);
    EXPECT_EQ(ShownTiming(f.s).twc, 4444);
  }
}

}  // namespace
}  // namespace tilvar
