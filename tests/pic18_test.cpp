// PIC18FXX2/XX8 on the virtual board against the model of Microchip's
// PIC18FXX2/XX8 programming guide: round trips of every memory, the tab's boxes
// as the configuration a run writes and a read shows, Intel HEX with the
// configuration and the EEPROM where the Microchip tools put them, the ID
// with the catalogue's name, and the faults the model can play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chips/pic/pic18.h"
#include "core/commands.h"
#include "core/family.h"
#include "core/load_save.h"
#include "hw/bus.h"
#include "sim/models/pic18.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

struct Pic18Fixture : test::BoardFixture {
  sim::Pic18Model* chip = nullptr;

  explicit Pic18Fixture(const std::string& caption, bool fitted = true) {
    hw::PowerDown(s.hw);
    const MenuItem item = test::ItemOf(caption);
    Select(s, Handler::PIC18F, item);
    if (fitted) {
      auto config = sim::Pic18PartConfig(item.record ? item.record->virtualChip : "");
      EXPECT_TRUE(config.has_value()) << caption;
      if (!config) return;
      auto m = std::make_unique<sim::Pic18Model>(*config);
      chip = m.get();
      Fit(std::move(m));
    }
    board->ClearLogs();
    ui.messages.clear();
  }
  // A pattern through program memory, the data EEPROM and the IDs, as a file loads them.
  void LoadImage() {
    const uint32_t size = s.buf.DeviceSize;
    for (uint32_t a = 0; a < size; ++a) s.buf.Set(a, static_cast<uint8_t>(a * 7 + (a >> 8)));
    for (uint32_t j = 0; j < 256; ++j) s.buf.Set(kPic18EepromArea + j, static_cast<uint8_t>(j ^ 0xA5));
    for (uint32_t i = 0; i < kPic18IdBytes; ++i) s.buf.Set(kPic18IdAddress + i, static_cast<uint8_t>(0x10 + i));
    s.buf.DataLength = size;
    s.buf.EepromDataLength = 256;
  }
  void Box(const char* caption, bool checked) {
    for (const Pic18Box& b : Pic18Boxes())
      if (std::string(b.caption) == caption) return cbPIC18Click(s, b, checked);
    ADD_FAILURE() << "no box " << caption;
  }
  void ExpectLast(const std::string& text, int kind) {
    EXPECT_EQ(ui.Last().text, text);
    EXPECT_EQ(ui.Last().kind, kind);
    EXPECT_TRUE(board->PoweredDown());
  }
};

// Program writes program memory, data EEPROM, IDs and configuration; a read
// into a cleared buffer brings every one back.
TEST(Pic18, ProgramAndReadEveryMemory) {
  for (const char* part : {"PIC18F242", "PIC18F458"}) {
    SCOPED_TRACE(part);
    Pic18Fixture f(part);
    f.LoadImage();
    f.Box("#WDTEN", false);
    f.Box("STVREN", false);
    RunCommand(f.s, Command::Program);
    f.ExpectLast("Zaprogramowano OK  ", kSuccess);
    const uint32_t size = f.s.buf.DeviceSize;
    uint32_t wrong = 0;
    for (uint32_t a = 0; a < size; ++a) wrong += f.chip->At(a) != f.s.buf.Get(a);
    for (uint32_t j = 0; j < 256; ++j) wrong += f.chip->Eeprom(j) != f.s.buf.Get(kPic18EepromArea + j);
    for (uint32_t k = 0; k < kPic18IdBytes + kPic18ConfigBytes; ++k) {
      const uint32_t a = k < kPic18IdBytes ? kPic18IdAddress + k : kPic18ConfigAddress + k - kPic18IdBytes;
      wrong += f.chip->At(a) != f.s.buf.Get(a);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(f.chip->At(0x300003), 0x0E) << "#WDTEN cleared, WDTPS2:0 kept";
    EXPECT_EQ(f.chip->At(0x300006), 0x84) << "STVREN cleared";

    const ChipBuffer written = f.s.buf;
    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    f.ExpectLast("Odczytano OK ", kSuccess);
    wrong = 0;
    for (uint32_t a = 0; a < size; ++a) wrong += f.s.buf.Get(a) != written.Get(a);
    for (uint32_t j = 0; j < 256; ++j) wrong += f.s.buf.Get(kPic18EepromArea + j) != written.Get(kPic18EepromArea + j);
    for (uint32_t a = kPic18ConfigAddress; a < kPic18ConfigAddress + kPic18ConfigBytes; ++a)
      wrong += f.s.buf.Get(a) != written.Get(a);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(f.s.buf.EepromDataLength, 256u);
    RunCommand(f.s, Command::Verify);
    f.ExpectLast("Weryfikacja OK  ", kSuccess);
  }
}

// Each box stands for its bit of the configuration bytes as the data sheet
// places it: unchecked, a program run clears that bit alone, and a read
// shows the box unchecked again (the CP boxes of " 0x300008 " are bits 3:0
// of 0x300008, CPD and CPB bits 7:6 of 0x300009).
TEST(Pic18, TheTabsBoxesAreTheConfigurationBits) {
  struct Case {
    const char* box;
    uint32_t address;
    uint8_t programmed;  // the byte on the chip with that bit cleared
  };
  const Case cases[] = {
      {"FOSC2", 0x300001, 0x23}, {"#OSCEN", 0x300001, 0x07}, {"BROV1", 0x300002, 0x07}, {"#PWRTE", 0x300002, 0x0E},
      {"WDTPS0", 0x300003, 0x0D}, {"CPP2MX", 0x300005, 0x00}, {"#BKBUG", 0x300006, 0x05}, {"LVP", 0x300006, 0x81},
      {"CP3", 0x300008, 0x07}, {"CP0", 0x300008, 0x0E}, {"CPD", 0x300009, 0x40}, {"CPB", 0x300009, 0x80},
      {"WRTC", 0x30000B, 0xC0}, {"WRT1", 0x30000A, 0x0D}, {"EBTRB", 0x30000D, 0x00}, {"EBTR2", 0x30000C, 0x0B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Pic18Fixture f("PIC18F452");
    f.s.buf.Set(0, 0x12);
    f.s.buf.DataLength = 1;
    f.Box(c.box, false);
    RunCommand(f.s, Command::Program);
    f.ExpectLast("Zaprogramowano OK  ", kSuccess);
    EXPECT_EQ(f.chip->At(c.address), c.programmed);
    for (uint32_t a = kPic18ConfigAddress; a < kPic18ConfigAddress + kPic18ConfigBytes; ++a) {
      if (a == c.address) continue;
      EXPECT_EQ(f.chip->At(a), f.chip->ConfigMask(a - kPic18ConfigAddress)) << std::hex << a;
    }
    f.Box(c.box, true);
    RunCommand(f.s, Command::Read);
    for (const Pic18Box& b : Pic18Boxes())
      EXPECT_EQ(Pic18BoxChecked(f.s, b), std::string(b.caption) != c.box) << b.caption;
  }
}

// A code-protected block reads 0, so the verify finds it different; the
// erase takes the protection with everything else.
TEST(Pic18, CodeProtectionAndErase) {
  Pic18Fixture f("PIC18F252");
  f.LoadImage();
  f.Box("CP1", false);
  RunCommand(f.s, Command::Program);
  f.ExpectLast("Zaprogramowano OK  ", kSuccess);
  RunCommand(f.s, Command::Verify);
  EXPECT_EQ(f.s.OperationFailed, 1);
  EXPECT_NE(f.ui.Last().text.find("2000"), std::string::npos) << f.ui.Last().text;
  EXPECT_EQ(f.ui.Last().kind, kError);
  RunCommand(f.s, Command::Erase);
  f.ExpectLast("Skasowano OK   ", kSuccess);
  EXPECT_EQ(f.chip->Erases(), 2);
  RunCommand(f.s, Command::Blank);
  f.ExpectLast("Układ czysty", kSuccess);
  EXPECT_EQ(f.chip->At(0x300008), 0x0F);
}

// The blank check reads program memory, the data EEPROM and the IDs, and
// names the first written byte by its file address.
TEST(Pic18, BlankCheckNamesTheFirstWrittenByte) {
  struct Case {
    uint32_t at;  // chip address written; the EEPROM's as in files
    const char* shown;
  };
  const Case cases[] = {{0x7FFF, "Układ zapisany ($007FFF)     "},
                        {kPic18IdAddress + 5, "Układ zapisany ($200005)     "},
                        {kPic18EepromFileAddress + 0x10, "Układ zapisany ($F00010)     "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Pic18Fixture f("PIC18F452");
    if (c.at >= kPic18EepromFileAddress) {
      f.chip->SetEeprom(c.at - kPic18EepromFileAddress, 0x00);
    } else {
      f.chip->Set(c.at, 0x7E);
    }
    RunCommand(f.s, Command::Blank);
    f.ExpectLast(c.shown, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
  }
}

// The ID run shows the device ID, its revision and the catalogue's name.
TEST(Pic18, IdShowsTheCatalogueName) {
  struct Case {
    const char* part;
    const char* hex;
    const char* name;
  };
  const Case cases[] = {{"PIC18F242", " 0x0484", " PIC18F242"}, {"PIC18F448", " 0x0824", " PIC18F448"},
                        {"PIC18F452", " 0x0424", " PIC18F452"}, {"PIC18F258", " 0x0844", " PIC18F258"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    Pic18Fixture f(c.part);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPIC18deviceIDhex"), c.hex);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPIC18name"), c.name);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPIC18deviceRev"), " 00100");
    EXPECT_TRUE(f.board->PoweredDown());
  }
  Pic18Fixture none("PIC18F452", false);
  RunCommand(none.s, Command::GetId);
  EXPECT_EQ(none.ui.extraIdPanel.Text("edPIC18name"), " [ ???? ]");
}

// What the model can refuse or delay, and what the user sees of it.
TEST(Pic18, Faults) {
  struct Case {
    const char* what;
    std::function<void(sim::Pic18Model&)> fault;
    bool fails;
    std::string shown;      // the last message (its start)
    std::string violation;  // a board violation the fault brings ("" none)
  };
  const Case cases[] = {
      {"a row taking its data on the third programming", [](sim::Pic18Model& c) { c.SetRowAttempts(0x1238, 3); },
       false, "Zaprogramowano OK  ", ""},
      {"a row that never takes it", [](sim::Pic18Model& c) { c.SetRowAttempts(0x1238, 4); }, true, "", ""},
      {"a data EEPROM write that never ends", [](sim::Pic18Model& c) { c.SetNeverEnds(true); }, true,
       "Zapis EEPROM pod adresem 0x0000 nie zakończył się ", "data EEPROM write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pic18Fixture f("PIC18F442");
    c.fault(*f.chip);
    f.LoadImage();
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.s.OperationFailed, c.fails ? 1 : 0);
    EXPECT_EQ(f.ui.Last().kind, c.fails ? kError : kSuccess) << f.ui.Last().text;
    if (!c.shown.empty()) {
      EXPECT_EQ(f.ui.Last().text, c.shown);
    }
    EXPECT_TRUE(f.board->PoweredDown());
    const auto violations = f.TakeViolations();
    EXPECT_EQ(f.Mentions(violations, c.violation), !c.violation.empty());
  }
  // The row that never took is reported at its first differing byte.
  Pic18Fixture f("PIC18F442");
  f.chip->SetRowAttempts(0x1238, 4);
  f.LoadImage();
  RunCommand(f.s, Command::Program);
  EXPECT_NE(f.ui.Last().text.find("1238"), std::string::npos) << f.ui.Last().text;
  // No chip in the socket: nothing reads back.
  Pic18Fixture empty("PIC18F442", false);
  empty.LoadImage();
  RunCommand(empty.s, Command::Program);
  EXPECT_EQ(empty.s.OperationFailed, 1);
  EXPECT_EQ(empty.ui.Last().kind, kError);
  EXPECT_TRUE(empty.board->PoweredDown());
}

// Cancel ends each long run at once, the board down; a cancelled program
// run writes no configuration.
TEST(Pic18, CancelEndsEveryLongRun) {
  struct Case {
    Command command;
    const char* text;
  };
  const Case cases[] = {{Command::Read, "Anulowano odczyt "},
                        {Command::Program, "Anulowano wykonanie "},
                        {Command::Verify, "Anulowano wykonanie "},
                        {Command::Blank, "Anulowano wykonanie "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    Pic18Fixture f("PIC18F452");
    f.LoadImage();
    f.Box("CP0", false);
    // The chip holds the image, so a verify runs on until the cancel (a blank check: the chip blank).
    if (c.command == Command::Read || c.command == Command::Verify)
      for (uint32_t a = 0; a < f.s.buf.DeviceSize; ++a) f.chip->Set(a, f.s.buf.Get(a));
    f.ui.cancelAtPump = 100;
    RunCommand(f.s, c.command);
    f.ExpectLast(c.text, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_EQ(f.chip->At(0x300008), 0x0F);
  }
}

// Intel HEX as the Microchip tools write it: the configuration at 0x300000
// and the data EEPROM at 0xF00000, read into the buffer and written back.
TEST(Pic18Files, HexCarriesTheConfigurationAndTheEeprom) {
  Pic18Fixture f("PIC18F452", false);
  const std::string hex =
      ":0400000012345678E8\r\n"
      ":020000040030CA\r\n"
      ":0E000000FF22FF0DFF00FF800F00FFFFFF003B\r\n"
      ":0200000400F00A\r\n"
      ":04000000A1B2C3D412\r\n"
      ":00000001FF\r\n";
  ASSERT_TRUE(LoadData(f.s, Input::Memory(hex, "app.hex"), InputFormat::Hex).ok) << f.ui.Last().text;
  EXPECT_EQ(f.s.buf.Get(2), 0x56);
  EXPECT_EQ(f.s.buf.Get(0x300001), 0x22);
  EXPECT_EQ(f.s.buf.Get(0x30000D), 0x00);
  EXPECT_EQ(f.s.buf.Get(kPic18EepromArea + 3), 0xD4);
  EXPECT_EQ(f.s.buf.DataLength, 4u);
  EXPECT_EQ(f.s.buf.EepromDataLength, 4u);
  EXPECT_TRUE(DataOutsideChipText(f.s).empty()) << DataOutsideChipText(f.s);

  std::string saved;
  const char* extension = nullptr;
  ASSERT_EQ(FormatBufferFile(f.s.buf, SaveLayoutOf(f.s, f.s.buf.DeviceSize), SaveFormat::Hex, {}, saved, extension),
            WriteStatus::Ok);
  for (const char* record : {":020000040030CA", ":0E000000FF22FF0DFF00FF800F00FFFFFF003B", ":0200000400F00A",
                             ":020000040020DA"}) {
    EXPECT_NE(saved.find(record), std::string::npos) << record;
  }
  // Both text formats read back what they wrote, each memory in its place.
  for (const SaveFormat format : {SaveFormat::Hex, SaveFormat::SRecord}) {
    SCOPED_TRACE(static_cast<int>(format));
    ASSERT_EQ(FormatBufferFile(f.s.buf, SaveLayoutOf(f.s, f.s.buf.DeviceSize), format, {}, saved, extension),
              WriteStatus::Ok);
    ChipBuffer back;
    back.Fill(0xFF);
    const Input in = Input::Memory(saved, "back");
    const LoadResult r = format == SaveFormat::Hex ? ReadHexInto(in, back, 0, FileWindowsOf(f.s))
                                                   : ReadSRecordsInto(in, back, FileWindowsOf(f.s));
    EXPECT_TRUE(r.Ok());
    for (uint32_t a : {0u, 3u, 0x300001u, 0x30000Du, kPic18EepromArea, kPic18EepromArea + 3})
      EXPECT_EQ(back.Get(a), f.s.buf.Get(a)) << std::hex << a;
  }
}

}  // namespace
}  // namespace tilvar
