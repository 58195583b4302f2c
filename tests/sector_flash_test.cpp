// Sector-write flash (DeviceType 9, 22) and sector protection (27, 42, 43) on
// the virtual board against data-sheet models: sector program, erase and ID,
// the selection's boxes, the fault knobs, the MXIC grid tools and the ST/EON
// four-step panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chips/eeprom/eeprom.h"
#include "chips/common/id_values.h"
#include "chips/jedec/jedec_state.h"
#include "chips/jedec/jedec.h"
#include "chips/jedec/sector_protect.h"
#include "chips/sector_write/sector_write.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/family.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "sim/models/jedec_flash.h"
#include "sim/models/sector_flash.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

using sim::SectorFlashModel;

// A leaf chosen from the device menu with the chip the window would fit.
struct LeafFixture : test::BoardFixture {
  explicit LeafFixture(const std::string& path, bool fit = true) {
    hw::PowerDown(s.hw);
    const Catalogue& c = Catalogue::Get();
    const auto found = c.Find(path);
    EXPECT_TRUE(found.Found()) << path;
    if (!found.Found()) return;
    Select(s, c.At(found.index).handler, c.Item(found.index));
    if (fit) {
      auto m = test::SelectedVirtualChip(s);
      EXPECT_NE(m, nullptr) << path;
      Fit(std::move(m));
    }
    board->ClearLogs();
    ui.messages.clear();
    ui.boxes.clear();
  }
  template <class T>
  T* Chip() {
    T* chip = board->ChipAs<T>();
    if (!chip) ADD_FAILURE() << "no virtual chip of the expected kind";
    return chip;
  }
  void Load(uint32_t length, uint32_t seed = 7) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 13 + (i >> 7) * seed + 1);
    s.buf.DataLength = length;
  }
  void ExpectIdle() {
    EXPECT_TRUE(board->PoweredDown());
    EXPECT_TRUE(board->Violations().empty()) << board->Violations().front();
  }
};

constexpr const char* kAt29c010 = "AT29C010      (128)";
constexpr const char* kAt29c040 = "AT29C040      (512)";
constexpr const char* kAt29c040a = "AT29C040A    (256)";
constexpr const char* kAt29c256 = "AT29C256      (64)";
constexpr const char* kAt29c257 = "AT29C257      (64)";
constexpr const char* kW29ee011 = "W29EE011/C010   (128)";

// ---------------------------------------------------------------- program

TEST(SectorWrite, ProgramsSectorsThenReadsBack) {
  struct Case {
    const char* path;
    uint32_t sector;     // bytes the chip takes per sector write
  };
  const Case cases[] = {
      {kAt29c010, 128},
      {kAt29c040, 512},
      {kW29ee011, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LeafFixture f(c.path);
    auto* chip = f.Chip<SectorFlashModel>();
    if (!chip) continue;
    std::fill(chip->Contents().begin(), chip->Contents().end(), 0x5A);
    // Three sectors and a part of the fourth.
    const uint32_t length = 3 * c.sector + 9;
    f.Load(length);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_EQ(chip->LoadedCounts(), std::vector<int>(4, static_cast<int>(c.sector)));
    auto mem = chip->Contents();
    EXPECT_TRUE(std::equal(mem.begin(), mem.begin() + length, f.s.buf.data()));
    EXPECT_EQ(std::count(mem.begin() + 4 * c.sector, mem.end(), 0x5A), static_cast<long>(mem.size() - 4 * c.sector))
        << "sectors past the data keep theirs";
    EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Loop)], " 3 ");
    f.ExpectIdle();

    std::vector<uint8_t> want(mem.begin(), mem.end());
    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.s.buf.DataLength, mem.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), f.s.buf.data()));
    f.ExpectIdle();
  }
}

// " 512" in the sector-size box sends 512-byte sectors: right for a chip of
// 512-byte sectors, refused by an AT29C040A, whose sectors are 256 bytes.
TEST(SectorWrite, SectorSizeBoxSetsTheBytesPerSectorWrite) {
  for (bool genuine : {false, true}) {
    SCOPED_TRACE(genuine ? "AT29C040A in the socket" : "AT29C040 in the socket");
    LeafFixture f(kAt29c040a, false);
    EXPECT_EQ(f.s.profile.SectorSize, 256);
    cbSsizeChange(f.s, 3);
    EXPECT_EQ(f.s.profile.SectorSize, 512);
    EXPECT_EQ(f.s.panel.cbSsizeIndex, 3) << "the box shows the size chosen";
    auto m = std::make_unique<SectorFlashModel>(*sim::SectorFlashChipConfig(genuine ? "AT29C040A" : "AT29C040"));
    auto* chip = m.get();
    f.Fit(std::move(m));
    f.Load(1024);
    RunCommand(f.s, Command::Program);
    if (!genuine) {
      EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
      EXPECT_EQ(chip->LoadedCounts(), std::vector<int>(2, 512));
      f.ExpectIdle();
    } else {
      EXPECT_EQ(f.ui.Last().text, " Błąd: Zapisu sektora 0 ");
      EXPECT_EQ(f.ui.Last().kind, kError);
      // The chip refuses the second half of the wrong-sized load, then the
      // writes that land in its sector write.
      const auto violations = f.TakeViolations();
      EXPECT_TRUE(f.Mentions(violations, "byte load outside the sector being loaded"));
      EXPECT_TRUE(f.Mentions(violations, "write during the sector write cycle (tWC)"));
      EXPECT_TRUE(f.board->PoweredDown());
    }
  }
  test::BoardFixture f;
  f.s.profile.SectorSize = 128;
  for (int bad : {-1, 6, 100}) cbSsizeChange(f.s, bad);
  EXPECT_EQ(f.s.profile.SectorSize, 128) << "an item outside the box changes nothing";
}

TEST(SectorWrite, LengthOfOneHundredWritesTwoWholeSectorsOf64) {
  LeafFixture f(kAt29c257);
  auto* chip = f.Chip<SectorFlashModel>();
  ASSERT_NE(chip, nullptr);
  std::fill(chip->Contents().begin(), chip->Contents().end(), 0x5A);
  f.s.buf.Fill(0xEE);
  f.Load(100);
  RunCommand(f.s, Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(chip->LoadedCounts(), (std::vector<int>{64, 64}));
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(chip->Contents()[i], f.s.buf[i]) << i;
  // The second sector is filled up with the chip's own bytes, read first.
  for (uint32_t i = 100; i < 129; ++i) EXPECT_EQ(chip->Contents()[i], 0x5A) << i;
  EXPECT_EQ(f.s.buf[127], 0xEE) << "the buffer keeps its bytes";
  EXPECT_EQ(f.s.buf.DataLength, 100u) << "the run leaves the loaded length alone";
  f.ExpectIdle();
}

TEST(SectorWrite, FailuresAndCancelEndTheRunWithTheSectorNumber) {
  struct Case {
    const char* name;
    int deadSector;
    int cancelAtPump;   // -1 none
    bool jumper;
    const char* cancelled;
    const char* last;
  };
  // SetProcessGauge pumps once; each written sector pumps once more.
  const Case cases[] = {
      {"sector 1 never programs", 1, -1, true, nullptr, " Błąd: Zapisu sektora 1 "},
      {"Cancel after sector 0", -1, 2, true, "Anulowano wykonanie ", " Błąd: Zapisu sektora 0 "},
      {"AT29C256 without the pin 3 - pin 31 wire", -1, -1, false, nullptr, " Błąd: Zapisu sektora 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeafFixture f(kAt29c256);
    auto* chip = f.Chip<SectorFlashModel>();
    if (!chip) continue;
    chip->SetDeadSector(c.deadSector);
    chip->SetJumperFitted(c.jumper);
    f.ui.cancelAtPump = c.cancelAtPump;
    f.Load(256);
    RunCommand(f.s, Command::Program);
    EXPECT_EQ(f.ui.Last().text, c.last);
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    if (c.cancelled) {
      EXPECT_TRUE(f.ui.Saw(c.cancelled));
    }
    if (c.deadSector >= 0) {
      EXPECT_EQ(chip->SectorWrites(), 1 + 20) << "sector 0 once, sector 1 twenty times";
    }
    EXPECT_FALSE(f.ui.Saw("Weryfikacja OK  ")) << "no verify after a failed sector";
    f.ExpectIdle();
  }
}

TEST(SectorWrite, SelectionShowsTheWarningAndTheJumperBox) {
  struct Case {
    const char* path;
    std::vector<std::string> boxes;
    int32_t type;
    uint32_t size;
    int32_t sector;
    int dip;
  };
  const Case cases[] = {
      {kAt29c256, {kAt29c256Jumper, kInterferenceWarning}, 9, 0x8000, 64, 29},
      {kAt29c010, {kInterferenceWarning}, 9, 0x20000, 128, 7},
      {kAt29c040a, {kInterferenceWarning}, 9, 0x80000, 256, 19},
      {kW29ee011, {kInterferenceWarning}, 22, 0x20000, 128, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    test::BoardFixture f;
    f.s.buf.BufferOffset = 0x1000;
    const Catalogue& cat = Catalogue::Get();
    const bool chosen = ChooseLeaf(f.s, cat.Find(c.path).index);
    EXPECT_TRUE(chosen);
    if (!chosen) continue;
    EXPECT_EQ(f.ui.boxes, c.boxes);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    EXPECT_EQ(f.s.profile.SectorSize, c.sector);
    EXPECT_EQ(f.s.profile.DipPattern, c.dip);
    EXPECT_EQ(f.s.profile.WriteCycleTicks, 15000);
    EXPECT_EQ(f.s.buf.BufferOffset, 0u);
    EXPECT_FALSE(f.s.controls.edOffset_enabled);
    EXPECT_EQ(f.s.controls.edOffset, "0");
    EXPECT_EQ(f.s.panel.settingsGroup, "p29CxxxSetting");
  }
}

// The disabled AT29LV group's items choose the family but size nothing: a
// program then says it cannot rather than loop on a sector of no bytes.
TEST(SectorWrite, UnsizedItemRefusesToProgram) {
  test::BoardFixture f;
  hw::PowerDown(f.s.hw);
  f.s.profile.SectorSize = 0;
  AT29C_Click(f.s, test::ItemOf("AT29LV512    (128)"));
  EXPECT_EQ(Code(f.s.profile.DeviceType), 9);
  EXPECT_EQ(f.s.profile.DipPattern, 0);
  f.s.buf.DeviceSize = f.s.buf.FullDeviceSize = 0x10000;
  f.s.buf.DataLength = 10;
  SectorProgram(f.s);
  EXPECT_EQ(f.ui.Last().kind, kError);
  EXPECT_TRUE(f.board->PoweredDown());
}

// ------------------------------------------------------------------- ID

TEST(SectorWrite, BothIdFormsShowTheChip) {
  struct Case {
    const char* path;
    bool lockBottom, lockTop;
    const char* maker;
    const char* chip;
    int bottom, top;
  };
  const Case cases[] = {
      {kAt29c010, true, false, " ATMEL", " AT29C010A", 0xFE, 0xFF},
      {kAt29c040a, false, true, " ATMEL", " AT29C040A", 0xFF, 0xFE},
      {kW29ee011, false, false, " Winbond / ASD", " W29x011", -1, -1},
      {"SST PH29EE010   (128)", false, false, " SST/Sanyo", " SST29EE010", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LeafFixture f(c.path);
    auto* chip = f.Chip<SectorFlashModel>();
    if (!chip) continue;
    chip->SetBootLock(c.lockBottom, c.lockTop);
    IdValuesOf(f.s).BootLockBottom = IdValuesOf(f.s).BootLockTop = -1;
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacName, c.maker);
    EXPECT_EQ(f.ui.idPanel.edDeviceName, c.chip);
    EXPECT_EQ(IdValuesOf(f.s).BootLockBottom, c.bottom);
    EXPECT_EQ(IdValuesOf(f.s).BootLockTop, c.top);
    // The chip left its ID mode: the array reads again.
    chip->Contents()[0] = 0x12;
    f.s.buf.DataLength = 0;
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.s.buf[0], 0x12);
    f.ExpectIdle();
  }
}

// ---------------------------------------------------------------- erase

TEST(SectorWrite, EraseEndsByDq7OrFailsAfterThreeThousandPolls) {
  struct Case {
    const char* name;
    const char* path;
    bool neverEnds;
    int cancelAtPump;
    const char* last;
    int kind;
  };
  const Case cases[] = {
      {"AT29C010 erases", kAt29c010, false, -1, "Skasowano układ-kontrola DQ7", kSuccess},
      {"W29EE011 erases", kW29ee011, false, -1, "Skasowano układ-kontrola DQ7", kSuccess},
      {"erase never ends", kAt29c010, true, -1, "Błąd (zły czas kasowania) ", kError},
      {"Cancel while erasing", kAt29c010, true, 3, "Anulowano wykonanie ", kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeafFixture f(c.path);
    auto* chip = f.Chip<SectorFlashModel>();
    if (!chip) continue;
    std::fill(chip->Contents().begin(), chip->Contents().end(), 0x00);
    chip->SetEraseNeverEnds(c.neverEnds);
    f.ui.cancelAtPump = c.cancelAtPump;
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.ui.Last().text, c.last);
    EXPECT_EQ(f.ui.Last().kind, c.kind);
    EXPECT_EQ(f.s.OperationFailed, c.kind == kSuccess ? 0 : 1);
    EXPECT_EQ(chip->ChipErases(), 1);
    if (c.kind == kSuccess) {
      EXPECT_EQ(std::count(chip->Contents().begin(), chip->Contents().end(), 0xFF),
                static_cast<long>(chip->Contents().size()));
    }
    // Power removed mid-erase is the user's cancel, not a broken rule.
    EXPECT_TRUE(f.board->PoweredDown());
    EXPECT_TRUE(f.board->Violations().empty()) << f.board->Violations().front();
  }
}

// --------------------------------------------------------- MXIC protection

struct MxicFixture : LeafFixture {
  sim::JedecFlashModel* chip;
  explicit MxicFixture(const char* path) : LeafFixture(path) { chip = Chip<sim::JedecFlashModel>(); }
  std::vector<bool> States() const {
    std::vector<bool> v;
    for (size_t k = 0; k < chip->SectorCount(); ++k) v.push_back(chip->SectorProtected(static_cast<int>(k)));
    return v;
  }
  bool Tool(const char* name) {
    const tilvar::Tool* t = FindTool(s, name);
    if (!t) return false;
    RunTool(s, *t);
    return true;
  }
};

constexpr const char* kMx001T = "MX29F001 - T";

TEST(SectorProtect, ReadFillsTheGridAndEnablesTheOtherTools) {
  MxicFixture f(kMx001T);
  ASSERT_NE(f.chip, nullptr);
  EXPECT_EQ(JedecGroupOf(f.s).sgMXICF29SecVfyF29_rows, 8);
  EXPECT_EQ(MxicOf(f.s).rows, std::vector<std::string>(7)) << "fresh rows after a selection";
  EXPECT_FALSE(MxicOf(f.s).lockButtonsEnabled);
  f.chip->ProtectSector(2, true);
  ASSERT_TRUE(f.Tool("sector-read"));
  ASSERT_EQ(MxicOf(f.s).rows.size(), 7u);
  EXPECT_EQ(MxicOf(f.s).rows[0], "S0     00000   0ffff    0");
  EXPECT_EQ(MxicOf(f.s).rows[2], "S2     18000   19fff    1");
  EXPECT_EQ(MxicOf(f.s).rows[6], "S6     1e000   1ffff    0");
  EXPECT_TRUE(MxicOf(f.s).lockButtonsEnabled);
  f.ExpectIdle();
}

TEST(SectorProtect, LockActsOnTheSelectedRowsSector) {
  struct Case {
    const char* name;
    int row;
    bool protectedBefore;
    bool cannotProtect;
    const char* message;
    int kind;
    bool protectedAfter;
  };
  const Case cases[] = {
      {"protect succeeds", 4, false, false, "Sektor zablokowany          ", kSuccess, true},
      {"already protected: nothing written", 4, true, false, "Sektor jest zablokowany ! ", kError, true},
      {"sector cannot be protected", 4, false, true, "Sektor bez blokady !  ", kError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MxicFixture f("MX29F040");
    if (!f.chip) {
      ADD_FAILURE() << "no virtual chip";
      continue;
    }
    f.chip->ProtectSector(3, c.protectedBefore);
    if (c.cannotProtect) f.chip->SetCannotProtect(3);
    MxicOf(f.s).selectedRow = c.row;
    if (!f.Tool("sector-protect")) {
      ADD_FAILURE() << "no sector-protect tool";
      continue;
    }
    EXPECT_EQ(f.ui.Last().text, c.message);
    EXPECT_EQ(f.ui.Last().kind, c.kind);
    std::vector<bool> want(8, false);
    want[3] = c.protectedAfter;
    EXPECT_EQ(f.States(), want);
    if (c.kind == kSuccess) {
      EXPECT_EQ(MxicOf(f.s).rows[3], "S3     30000   3ffff    1");
    }
    f.ExpectIdle();
  }
}

// No row, the header row or a row past the sectors: a message, and the
// programmer is never touched.
TEST(SectorProtect, LockWithoutASectorRowTouchesNothing) {
  for (int row : {-1, 0, 9, 1000}) {
    SCOPED_TRACE(row);
    MxicFixture f("MX29F040");
    MxicOf(f.s).selectedRow = row;
    f.board->EnableTrace(true);
    MxicProtectTool(f.s);
    EXPECT_EQ(f.ui.Last().text, "Zaznacz w tabeli sektor do zablokowania  ");
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_TRUE(f.board->Trace().empty());
    EXPECT_EQ(f.States(), std::vector<bool>(8, false));
  }
}

TEST(SectorProtect, UnlockProtectsTheRestFirstThenUnprotectsTheChip) {
  struct Case {
    const char* name;
    const char* path;
    std::vector<int> protectedBefore;
    int cannotProtect;
    const char* message;
    int kind;
    std::vector<bool> after;
  };
  const std::vector<bool> none7(7, false), none11(11, false);
  const Case cases[] = {
      {"every sector at 0", kMx001T, {}, -1, "Wszystkie sektory bez blokady", kError, none7},
      {"two protected: full unprotect", kMx001T, {1, 5}, -1, "Sektory odblokowane            ", kSuccess, none7},
      {"sector 3 cannot be protected", "MX29F004 - B", {6}, 3,
       "  Odblokowanie sektora 3 jest niemożliwe!    ", kError,
       {true, true, true, false, false, false, true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MxicFixture f(c.path);
    if (!f.chip) {
      ADD_FAILURE() << "no virtual chip";
      continue;
    }
    for (int k : c.protectedBefore) f.chip->ProtectSector(k, true);
    f.chip->SetCannotProtect(c.cannotProtect);
    if (!f.Tool("sector-unprotect")) {
      ADD_FAILURE() << "no sector-unprotect tool";
      continue;
    }
    EXPECT_EQ(f.ui.Last().text, c.message);
    EXPECT_EQ(f.ui.Last().kind, c.kind);
    EXPECT_EQ(f.States(), c.after);
    EXPECT_EQ(f.chip->ChipUnprotects(), c.kind == kSuccess ? 1 : 0);
    f.ExpectIdle();
  }
}

// ------------------------------------------------------- ST / EON panel

using StepFn = void (*)(Session&);

TEST(SectorProtect, FourStepsEnableOneAnotherInOrder) {
  LeafFixture f("Bez zabezpieczenia 29F0x0/EON/EN29F040");
  EXPECT_EQ(Code(f.s.profile.DeviceType), 43);
  EXPECT_EQ(f.s.profile.DipPattern, 39);
  EXPECT_TRUE(f.s.controls.gbUnprotect_visible);
  using Steps = std::array<bool, 4>;
  EXPECT_EQ(MxicOf(f.s).stepEnabled, (Steps{true, false, false, false}));
  const std::pair<StepFn, Steps> cycle[] = {
      {&ProtectAllStep, {true, true, false, false}},
      {&VerifyProtectedStep, {false, true, true, false}},
      {&UnprotectAllStep, {false, false, true, true}},
      {&VerifyUnprotectedStep, {false, false, false, true}},
      {&btResetStepClick, {true, false, false, false}},
  };
  for (const auto& [step, want] : cycle) {
    step(f.s);
    EXPECT_EQ(MxicOf(f.s).stepEnabled, want);
  }
  // Another chip's selection hides the panel.
  ASSERT_TRUE(ChooseLeaf(f.s, Catalogue::Get().Find(kAt29c010).index));
  EXPECT_FALSE(f.s.controls.gbUnprotect_visible);
}

TEST(SectorProtect, ProtectAllAndUnprotectAllNeedTheWires) {
  struct Case {
    const char* path;
    bool wires;
    std::vector<std::string> boxes;
    const char* verify2;
    const char* verify4;
  };
  const Case cases[] = {
      {"Bez zabezpieczenia 29F0x0/ST/M29F040", true,
       {"Setting DIP switch for sector protect ALL", "Short(jumper wire) \n OE#,A9 ", "Move jumper wire OE#,A9 ",
        "Setting DIP switch for sector Unprotect all", "Short(jumper wire) \n OE#,CE#,A9 ",
        "Move jumper wire \n OE#,CE#,A9 "},
       "Wszystkie sektory zabezpieczone  ", "Wszystkie sektory bez zabezpieczenia  "},
      {"Bez zabezpieczenia 29F0x0/EON/EN29F002T", true,
       {"Setting DIP switch for sector protect ALL", "Short(jumper wire) \n OE#,A9 ", "Move jumper wire OE#,A9 ",
        "Setting DIP switch for sector Unprotect all", "Short(jumper wire) \n OE#,A9 ", "Move jumper wire \n OE#,A9 "},
       "Wszystkie sektory zabezpieczone  ", "Wszystkie sektory bez zabezpieczenia  "},
      {"Bez zabezpieczenia 29F0x0/EON/EN29F040", false, {}, "Sektor 0 nie jest zabezpieczony (stan 0)  ",
       "Wszystkie sektory bez zabezpieczenia  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LeafFixture f(c.path);
    auto* chip = f.Chip<sim::JedecFlashModel>();
    if (!chip) continue;
    chip->SetProtectWires(c.wires);
    for (const char* name : {"protect-all", "verify-protected"}) RunTool(f.s, *FindTool(f.s, name));
    EXPECT_EQ(f.ui.Last().text, c.verify2);
    for (size_t k = 0; k < chip->SectorCount(); ++k) EXPECT_EQ(chip->SectorProtected(static_cast<int>(k)), c.wires);
    for (const char* name : {"unprotect-all", "verify-unprotected"}) RunTool(f.s, *FindTool(f.s, name));
    EXPECT_EQ(f.ui.Last().text, c.verify4);
    for (size_t k = 0; k < chip->SectorCount(); ++k) EXPECT_FALSE(chip->SectorProtected(static_cast<int>(k)));
    if (c.wires) {
      EXPECT_EQ(f.ui.boxes, c.boxes);
    }
    EXPECT_TRUE(f.board->PoweredDown());
    // Without the wires the chip has no pin meant for the board's high
    // voltage: the model flags every pulse of it; with them, nothing.
    const auto violations = f.TakeViolations();
    EXPECT_EQ(f.Mentions(violations, "12 V on a chip without a RESET/Vpp pin"), !c.wires);
    EXPECT_EQ(violations.empty(), c.wires);
  }
}

// The chip unprotect holds the variant's address through ten pulses of
// 15000 ticks with the high voltage on.
TEST(SectorProtect, UnprotectAllHoldsTheVariantsAddressThroughTenPulses) {
  struct Case {
    const char* path;
    uint32_t address;
  };
  for (const Case& c : {Case{"Bez zabezpieczenia 29F0x0/EON/EN29F040", 0x42},
                        Case{"Bez zabezpieczenia 29F0x0/ST/M29F040", 0x9040}}) {
    SCOPED_TRACE(c.path);
    LeafFixture f(c.path);
    auto* chip = f.Chip<sim::JedecFlashModel>();
    if (!chip) continue;
    for (size_t k = 0; k < chip->SectorCount(); ++k) chip->ProtectSector(static_cast<int>(k), true);
    std::vector<uint32_t> addresses;
    f.ui.onPump = [&] { addresses.push_back(f.board->AddressRegister() & 0xFFFF); };
    f.board->EnableTrace(true);
    UnprotectAll(f.s, 10);
    // Pulses: C3 set with supply on and C0 cleared, to C3 cleared.
    std::vector<int64_t> widths;
    int64_t rise = -1;
    for (const sim::TraceEntry& e : f.board->Trace()) {
      if (e.read || e.reg != hw::Reg::Control) continue;
      const bool hv = !(e.value & 0x01) && (e.value & 0x04);
      if (hv && (e.value & 0x08) && rise < 0) rise = e.time;
      if (!(e.value & 0x08) && rise >= 0) {
        widths.push_back(e.time - rise);
        rise = -1;
      }
    }
    EXPECT_EQ(widths.size(), 10u);
    for (int64_t w : widths) EXPECT_GE(w, 15000);
    // The first pump opens the gauge; one per pulse after it.
    EXPECT_EQ(addresses.size(), 11u);
    for (size_t k = 1; k < addresses.size(); ++k) EXPECT_EQ(addresses[k], c.address);
    EXPECT_EQ(chip->ChipUnprotects(), 1);
    f.ExpectIdle();
  }
}

// Cancel pressed during the chip unprotect does not cut it short: the pulses
// are one step the user started with the wires in place, so every pulse
// runs, the chip ends unprotected and the board off, with no cancel message.
TEST(SectorProtect, UnprotectAllRunsEveryPulseThroughCancel) {
  for (const char* path : {"Bez zabezpieczenia 29F0x0/EON/EN29F040", "Bez zabezpieczenia 29F0x0/ST/M29F040"}) {
    SCOPED_TRACE(path);
    LeafFixture f(path);
    auto* chip = f.Chip<sim::JedecFlashModel>();
    if (!chip) continue;
    for (size_t k = 0; k < chip->SectorCount(); ++k) chip->ProtectSector(static_cast<int>(k), true);
    f.ui.cancelAtPump = f.ui.pumps + 3;
    int pumps = 0;
    f.ui.onPump = [&] { ++pumps; };
    UnprotectAll(f.s, 10);
    EXPECT_EQ(pumps, 11);
    EXPECT_EQ(chip->ChipUnprotects(), 1);
    for (size_t k = 0; k < chip->SectorCount(); ++k) EXPECT_FALSE(chip->SectorProtected(static_cast<int>(k)));
    EXPECT_FALSE(f.ui.Saw("Anulowano wykonanie "));
    EXPECT_TRUE(f.board->PoweredDown());
  }
}

}  // namespace
}  // namespace tilvar
