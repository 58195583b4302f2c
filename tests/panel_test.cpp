// The configuration panel: what the user sees for a selection on either board.
#include <gtest/gtest.h>

#include <cstring>

#include "core/panel.h"
#include "chips/mcs51/mcs51_state.h"
#include "core/panel_hooks.h"
#include "core/selection.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

struct PanelFixture : ::testing::Test, test::SessionFixture {
  const PanelState& p = s.panel;

  // The values a 27Cxxx selection leaves, then its pattern routine.
  void Select27C(uint32_t size, int pattern) {
    s.profile.DeviceType = DeviceType::Eprom27C;
    s.profile.ChipPackage = 28;
    SetBufferSize(s, size);
    UpdateAddressBits(s);
    SetDipPattern(s, pattern);
  }
};

TEST_F(PanelFixture, The27C256PatternOnBothBoards) {
  Select27C(0x8000, 3);
  EXPECT_EQ(p.dipText, "4110011011000");  // entry 2
  EXPECT_EQ(p.JP_A18Vpp, kJumper4);
  // Tilvar board: switch 1 is drawn on dip12, and "1" is image 2.
  const std::array<int, 12> tilvar = {1, 1, 1, 2, 2, 1, 2, 2, 1, 1, 2, 2};
  EXPECT_EQ(p.dip, tilvar);
  EXPECT_EQ(p.sbTilvar, "Tilvar");
  EXPECT_TRUE(p.pTilvarVisible);
  EXPECT_EQ(p.lbONTop, 175);

  ToggleBoard(s);
  // TRK9: switch 1 on dip1, the on and off images exchanged.
  const std::array<int, 12> trk9 = {1, 1, 2, 2, 1, 1, 2, 1, 1, 2, 2, 2};
  EXPECT_EQ(p.dip, trk9);
  EXPECT_EQ(p.JP_A18Vpp, kJumper4);
  EXPECT_EQ(p.sbTilvar, "TRK9");
  EXPECT_TRUE(p.pTRK9Visible);
  EXPECT_FALSE(p.pTilvarVisible);
  EXPECT_EQ(p.lbONTop, 150);

  ToggleBoard(s);  // twice: the first pictures again
  EXPECT_EQ(p.dip, tilvar);
  EXPECT_EQ(p.sbTilvar, "Tilvar");
}

TEST_F(PanelFixture, IndexesOutsideTheMappingKeepThePictures) {
  Select27C(0x8000, 3);
  const auto before = p.dip;
  for (int pattern : {15, 17, 22, 23, 40, -1}) {
    SetDipPattern(s, pattern);
    EXPECT_EQ(s.profile.DipPattern, pattern);
    EXPECT_EQ(p.dipText, "4110011011000") << pattern;
    EXPECT_EQ(p.dip, before) << pattern;
  }
  // The mapping's notable entries: 19 → 15 (jumper 5), 21 → 16 (jumper 3), 39 → 26.
  EXPECT_EQ(DipPatternEntry(19), 15);
  EXPECT_EQ(DipPatternEntry(21), 16);
  EXPECT_EQ(DipPatternEntry(39), 26);
  SetDipPattern(s, 21);
  EXPECT_EQ(p.JP_A18Vpp, kJumper3);
}

TEST_F(PanelFixture, BlankUntilTheFirstPattern) {
  UpdateAddressBits(s);  // as at start with no chip: a negative width
  winstat(s);
  EXPECT_EQ(p.dip, (std::array<int, 12>{}));
  EXPECT_EQ(p.JP_A18Vpp, kDipBlank);
  // No chip: no last address and no address width to show.
  EXPECT_EQ(p.edBuffer, " ");
  EXPECT_EQ(p.edShiftAdr, " ");
  EXPECT_EQ(p.edPatternAdr, " ");
}

TEST_F(PanelFixture, The27C64ReadOuts) {
  s.profile.ProgramPulseTicks = 140;
  s.profile.WriteCycleTicks = 20;
  s.buf.BufferOffset = 0x100;
  Select27C(8192, 1);
  EXPECT_EQ(p.edShiftAdr, " A0 --> A12");
  EXPECT_EQ(p.edPatternAdr, " 0x001000");
  EXPECT_EQ(p.edBuffer, " 0x1FFF");
  EXPECT_EQ(p.edTWP, " 140.0 uS");
  EXPECT_EQ(p.edTWC, " 20.0 uS");
  ASSERT_EQ(p.dump.size(), 24u);
  EXPECT_EQ(p.dump[0], (std::pair<std::string, std::string>{"tWC", "20"}));
  EXPECT_EQ(p.dump[6], (std::pair<std::string, std::string>{"DIP", "1"}));
  EXPECT_EQ(p.dump[16], (std::pair<std::string, std::string>{"Ofset", " 0x000100"}));
  EXPECT_GT(ui.refreshes, 0);
}

TEST_F(PanelFixture, TimingBarsAreReRangedOncePerSelection) {
  s.profile.WriteCycleTicks = 6000;
  s.profile.ProgramPulseTicks = 140;
  s.profile.TimingRefresh = true;
  winstat(s);
  EXPECT_EQ(p.tbTWC.maximum, 50000);
  EXPECT_EQ(p.tbTWC.position, 6000);
  EXPECT_EQ(p.tbTWP.maximum, 1400);
  EXPECT_EQ(p.tbTWP.frequency, 70);
  EXPECT_FALSE(s.profile.TimingRefresh);
  EXPECT_EQ(p.edTWC, " 6.0 mS");
  // The MCS-51 families show their own pair.
  s.profile.DeviceType = DeviceType::Mcs51;
  Mcs51Of(s).Mcs51Twp = 20;
  Mcs51Of(s).Mcs51Twc = 2200;
  winstat(s);
  EXPECT_EQ(p.edTWP, " 20.0 uS");
  EXPECT_EQ(p.edTWC, " 2.2 mS");
  EXPECT_EQ(p.tbTWC.maximum, 50000);  // not re-ranged without a new selection
}

TEST_F(PanelFixture, SettingsGroupAndCommandsPerDeviceType) {
  struct Row {
    int type;
    const char* group;
    bool erase, getId, program, skipEnabled, fastEnabled, offset;
  };
  const Row rows[] = {
      {0, "p27CSettings", false, false, true, true, false, true},
      {1, "p24CSettings", true, false, true, false, false, true},
      {4, "", true, true, true, true, true, true},
      {6, "p25CxxxSetting", false, false, true, false, false, true},
      {14, "pAVRsetting", true, true, true, false, false, false},
      {16, "pPICSettings", false, false, true, true, false, true},
      {19, "p28Fx00setting", true, true, true, true, false, true},
      {28, "", false, false, true, false, false, true},
      {29, "", false, false, false, false, false, true},
      {34, "pFirwareHubSetting", true, true, true, true, false, true},
      {38, "", true, true, true, false, false, true},
  };
  for (const Row& r : rows) {
    s.profile.DeviceType = DeviceTypeFromCode(r.type);
    winstat(s);
    EXPECT_EQ(p.settingsGroup, r.group) << r.type;
    EXPECT_EQ(p.commands.sbErase, r.erase) << r.type;
    EXPECT_EQ(p.commands.sbGetID, r.getId) << r.type;
    EXPECT_EQ(p.commands.sbProgram, r.program) << r.type;
    EXPECT_TRUE(p.commands.mnuProgram) << r.type;
    EXPECT_EQ(p.cbSkip_0xFF_enabled, r.skipEnabled) << r.type;
    EXPECT_EQ(p.cbFastPro_enabled, r.fastEnabled) << r.type;
    EXPECT_EQ(p.offsetVisible, r.offset) << r.type;
  }
  // The menu items follow the Erase and Get ID buttons, except for the PIC types.
  s.profile.DeviceType = DeviceType::PicOtp14;
  winstat(s);
  EXPECT_TRUE(p.commands.mnuErase);
  s.profile.DeviceType = DeviceType::Eprom27C;
  winstat(s);
  EXPECT_FALSE(p.commands.mnuErase);
  EXPECT_FALSE(p.commands.mnuGetID);
}

TEST_F(PanelFixture, FamilyGroupDetails) {
  s.profile.DeviceType = DeviceType::JedecMxic;
  winstat(s);
  EXPECT_EQ(p.settingsCaption, " MXIC-29Fxxx Blokada sektorów  ");
  s.profile.DeviceType = DeviceType::EepromPage;
  s.profile.SectorSize = 256;
  winstat(s);
  EXPECT_EQ(p.cbSsizeIndex, 2);
  s.profile.DeviceType = DeviceType::Mcs51;
  s.controls.mcs51_ModeLock = 3;
  winstat(s);
  EXPECT_EQ(p.lockRadio, 3);
  EXPECT_TRUE(p.commands.sbLockBit);
  EXPECT_TRUE(p.commands.sbRdLB);
  s.profile.DeviceType = DeviceType::Eprom27C;
  s.profile.Skip0xFF = true;
  winstat(s);
  EXPECT_TRUE(p.cbSkip_0xFF_checked);
  EXPECT_FALSE(p.commands.sbLockBit);
}

TEST_F(PanelFixture, ChipPicturesByPackageAndBoard) {
  s.profile.ChipPackage = 12;
  winstat(s);
  EXPECT_EQ(p.pictures, (std::vector<PanelPicture>{{"imgTilvar"}, {"imgDIP8", true, 119, 104}}));
  ToggleBoard(s);
  EXPECT_EQ(p.pictures, (std::vector<PanelPicture>{{"imgICSP"}, {"imgJnormal"}, {"imgDIP8", true, 92, 104}}));
  s.profile.ChipPackage = 2716;  // the same on both boards
  winstat(s);
  EXPECT_EQ(p.pictures, (std::vector<PanelPicture>{{"imgICSP"}, {"img27C16"}, {"imgDIP24", true, 45, 16}}));
  s.profile.ChipPackage = 8749;
  winstat(s);
  EXPECT_TRUE(p.pictures.empty());
  EXPECT_TRUE(p.pAdapterVisible);
  s.profile.ChipPackage = 7;
  winstat(s);
  EXPECT_TRUE(p.pictures.empty());
  EXPECT_FALSE(p.pAdapterVisible);
}

TEST_F(PanelFixture, ChecksumOverTheChipOrThePicArea) {
  struct Row {
    uint32_t size;
    bool pic;
    int type;
    const char* text;
  };
  s.buf.Fill(0xFF);
  const Row rows[] = {
      {2048, false, 0, "0xF800"},     {2048, false, 1, " 0x3F55D17F"}, {2048, false, 2, " 0x3F55D17F"},
      {32768, false, 0, "0x8000"},    {0, false, 0, "0x0000"},         {0, false, 1, " 0x00000000"},
      {2048, true, 0, "0xD1E0"},  // 20000 x 0xFF whatever the chip size
  };
  for (const Row& r : rows) {
    s.buf.FullDeviceSize = r.size;
    s.profile.PicMode = r.pic;
    s.controls.cbCheckType = r.type;
    winstat(s);
    EXPECT_EQ(p.edChecksum, r.text) << r.size << " " << r.type;
  }
  const char* digits = "123456789";
  std::memcpy(s.buf.data(), digits, 9);
  s.buf.FullDeviceSize = 9;
  s.profile.PicMode = false;
  s.controls.cbCheckType = 1;
  winstat(s);
  EXPECT_EQ(p.edChecksum, " 0xCBF43926");
}

}  // namespace
}  // namespace tilvar
