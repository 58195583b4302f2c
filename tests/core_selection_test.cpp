// Choosing a chip: the reset and restore of the selection, the frame and its
// Tag-0 case, the jumper reminder.
#include <gtest/gtest.h>

#include "core/selection.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

using test::BoardFixture;

// Every field ResetSelection touches, set away from its reset value.
void Disturb(Session& s) {
  DeviceProfile& p = s.profile;
  p.DeviceType = DeviceType::JedecBootBlock;
  p.ProgramPulseTicks = 77;
  p.WriteCycleTicks = 88;
  s.hw.AddressBits = 17;
  s.hw.AddressBitsFixed = true;
  s.hw.AddressSwap = true;
  s.hw.AddressPattern = 0x30000;
  p.Epr64Mode = p.PicMode = p.SerialDevice = p.Pin28Mode = p.Pin30Mode = true;
  p.Skip0xFF = p.FastProgram = p.SequMode = p.FujitsuFastMode = p.WordFlashOption = true;
  p.MemMapFlag = p.I2cOptionFlag = p.PicConfigFlag1 = p.PicConfigFlag2 = true;
  p.TimingRefresh = false;
  p.SectorSize = 128;
  p.ChipPackage = 32;
  s.buf.BufferOffset = 0x100;
  s.controls.edOffset = "0100";
  s.controls.edOffset_enabled = false;
  s.controls.cb5555_visible = true;
  s.controls.cbFujitsu_fastmode_visible = true;
  s.controls.cbMCLRE = true;
  s.controls.cbMCLRE5 = true;
  s.controls.cbMemMap = true;
  s.controls.gbUnprotect_visible = true;
  s.controls.lbLoopPeak = "loop peak";
  s.idPanel.edLockMode = "Tryb 2";
}

TEST(Selection, ResetClearsTheSelectionAndRestorePutsTheSnapshotBack) {
  BoardFixture f;
  Session& s = f.s;
  Disturb(s);
  ResetSelection(s);

  const DeviceProfile& p = s.profile;
  EXPECT_EQ(Code(p.DeviceType), 0);
  EXPECT_EQ(p.ProgramPulseTicks, 1);
  EXPECT_EQ(p.WriteCycleTicks, 10);
  EXPECT_EQ(s.hw.AddressBits, 12);
  EXPECT_FALSE(s.hw.AddressBitsFixed || s.hw.AddressSwap);
  EXPECT_EQ(s.hw.AddressPattern, 0u);
  EXPECT_FALSE(p.Epr64Mode || p.PicMode || p.SerialDevice || p.Pin28Mode || p.Pin30Mode);
  EXPECT_FALSE(p.Skip0xFF || p.FastProgram || p.SequMode || p.FujitsuFastMode || p.WordFlashOption);
  EXPECT_FALSE(p.MemMapFlag || p.I2cOptionFlag || p.PicConfigFlag1 || p.PicConfigFlag2);
  EXPECT_TRUE(p.TimingRefresh);
  EXPECT_TRUE(p.PicMclre5Flag) << "copied from cbMCLRE5";
  EXPECT_EQ(p.SectorSize, 128) << "not part of the reset";
  EXPECT_EQ(p.ChipPackage, 32);
  EXPECT_EQ(s.buf.BufferOffset, 0u);
  EXPECT_EQ(s.controls.edOffset, "0");
  EXPECT_TRUE(s.controls.edOffset_enabled);
  EXPECT_EQ(s.controls.cbSkip_0xFF_caption, "Nie zapisuj FF ");
  EXPECT_EQ(s.controls.cb5555_caption, "( 5555,2AAA,5555,.. )");
  EXPECT_FALSE(s.controls.cb5555_visible || s.controls.cbFujitsu_fastmode_visible || s.controls.cbMCLRE ||
               s.controls.cbMemMap || s.controls.gbUnprotect_visible);
  EXPECT_EQ(s.controls.lbLoopPeak, "Loop Peak");
  EXPECT_EQ(s.idPanel.edLockMode, " ");
  EXPECT_TRUE(f.ui.boxes.empty()) << "no reminder without the flag";

  RestoreSelection(s);
  EXPECT_EQ(Code(p.DeviceType), 23);
  EXPECT_EQ(p.ProgramPulseTicks, 77);
  EXPECT_EQ(p.WriteCycleTicks, 88);
  EXPECT_EQ(s.hw.AddressBits, 17);
  EXPECT_TRUE(s.hw.AddressBitsFixed && s.hw.AddressSwap);
  EXPECT_EQ(s.hw.AddressPattern, 0x30000u);
  EXPECT_TRUE(p.Epr64Mode && p.PicMode && p.SerialDevice && p.Pin28Mode && p.Pin30Mode);
  EXPECT_TRUE(p.Skip0xFF && p.FastProgram);
  EXPECT_FALSE(p.SequMode || p.FujitsuFastMode) << "outside the snapshot";
  EXPECT_EQ(s.buf.BufferOffset, 0u) << "outside the snapshot";
}

TEST(Selection, JumperReminderShowsOnce) {
  BoardFixture f;
  f.s.profile.JumperReminder = true;  // the 28F001BX was selected
  ResetSelection(f.s);
  ResetSelection(f.s);
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0],
            "Ostatnio wybrany był układ 28F001X-x\n\nUsuń założoną zworę (JP1) łączącą DIP1 z 30  ");
  EXPECT_FALSE(f.s.profile.JumperReminder);
}

// A family handler as the families write theirs: per-Tag values, switch pattern.
int FamilySettings(Session& s) {
  switch (s.profile.DeviceVariant) {
    case 204:
      SetBufferSize(s, 0x8000);
      s.profile.DeviceType = DeviceType::Eprom27C;
      s.profile.Epr64Mode = true;
      return 2;
    case 7:
      SetBufferSize(s, 0x10000);
      s.profile.DeviceType = DeviceType::Eprom27;
      return 3;
    default:
      return 0;  // Tag 0: nothing of its own
  }
}

TEST(Selection, FrameSelectsAndTagZeroKeepsThePreviousChipWithItsCaption) {
  static constexpr ChipRecord k27C256{.name = "27C256", .size = 0x8000, .virtualChip = "27C256"};
  static constexpr ChipRecord k27C512{.name = "27C512", .size = 0x10000, .virtualChip = "27C512"};
  BoardFixture f;
  Session& s = f.s;
  SelectionFrame(s, {"27C256", 204, "", &k27C256}, FamilySettings);
  EXPECT_EQ(s.record, &k27C256);
  EXPECT_EQ(Code(s.profile.DeviceType), 0);
  EXPECT_EQ(s.profile.DeviceVariant, 204);
  EXPECT_EQ(s.controls.edDevice, "27C256");
  EXPECT_EQ(s.buf.DeviceSize, 0x8000u);
  EXPECT_EQ(s.hw.AddressBits, 14) << "address width of a 32 KiB chip";
  EXPECT_EQ(s.profile.DipPattern, 2);

  s.buf.BufferOffset = 0x10;
  SelectionFrame(s, {"PIC18F242", 0}, FamilySettings);
  EXPECT_EQ(Code(s.profile.DeviceType), 0);
  EXPECT_TRUE(s.profile.Epr64Mode);
  EXPECT_EQ(s.profile.DeviceVariant, 204) << "the settings store the Tag beside the type";
  EXPECT_EQ(s.controls.edDevice, "27C256");
  EXPECT_EQ(s.buf.DeviceSize, 0x8000u);
  EXPECT_EQ(s.profile.DipPattern, 2);
  EXPECT_EQ(s.buf.BufferOffset, 0u) << "the reset before the Tag test zeroes it";
  EXPECT_EQ(s.record, &k27C256);
  // A leaf with a Tag but no chip record selects nothing either.
  SelectionFrame(s, {"27C512", 7}, FamilySettings);
  EXPECT_EQ(s.controls.edDevice, "27C256");
  EXPECT_EQ(s.profile.DeviceVariant, 204);

  SelectionFrame(s, {"27C512", 7, "", &k27C512}, FamilySettings);
  EXPECT_EQ(Code(s.profile.DeviceType), 13);
  EXPECT_FALSE(s.profile.Epr64Mode);
  EXPECT_EQ(s.controls.edDevice, "27C512");
  EXPECT_EQ(s.profile.DipPattern, 3);
}

}  // namespace
}  // namespace tilvar
