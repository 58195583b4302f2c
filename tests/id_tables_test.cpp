// The ID panel: the names a user sees for the codes a chip answered.
#include <gtest/gtest.h>

#include <cstring>

#include "chips/common/id_tables.h"
#include "chips/common/id_values.h"
#include "chips/mcs51/mcs51_state.h"
#include "chips/common/cfi_state.h"
#include "chips/avr/avr_state.h"
#include "chips/common/show_id.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

struct IdFixture : ::testing::Test, test::SessionFixture {
  const IdPanel& shown = ui.idPanel;
};

TEST(IdTables, RowCounts) {
  EXPECT_EQ(ByteWideRows().size(), 314u);
  EXPECT_EQ(WordWideRows().size(), 93u);
  EXPECT_EQ(Mcs51Rows().size(), 40u);  // the 41st, ATMEL 0x87, goes by the third byte
}

TEST_F(IdFixture, ByteWideNames) {
  struct Row {
    int type;
    uint8_t maker, device;
    const char* makerName;
    const char* chipName;
  };
  const Row rows[] = {
      {4, 0x01, 0x20, " AMD", " Am29F010"},
      {4, 0x01, 0x99, " AMD", " "},
      {4, 0x12, 0x34, " [----]", " "},
      {4, 0x40, 0x03, " SyncMOS", " F29C51004T"},
      {4, 0x42, 0x03, " SyncMOS", " F29C51004T"},
      {19, 0xB0, 0xEC, " SHARP", " LH28F008/800BJx-PTTL"},
      {19, 0xB0, 0xED, " SHARP", " LH28F008/800BJx-PBTL"},
      {35, 0xDA, 0xB0, " Winbond / ASD", " W49V002A  LPC"},
      {10, 0x1E, 0x51, " ATMEL", " AT89C51"},
      {39, 0x15, 0xCD, " PHILIPS", " P87C51RD+"},
      {11, 0x58, 0x21, " Atmel Wireless", " "},
      // An MCS-51 maker the second table does not know: its name goes, the chip name stays.
      {10, 0x01, 0x20, " [----]", " Am29F010"},
  };
  for (const Row& r : rows) {
    s.profile.DeviceType = DeviceTypeFromCode(r.type);
    ShowChipId8(s, r.maker, r.device);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.edManufacName, r.makerName) << std::hex << int(r.maker) << " " << int(r.device);
    EXPECT_EQ(shown.edDeviceName, r.chipName) << std::hex << int(r.maker) << " " << int(r.device);
  }
  s.profile.DeviceType = DeviceType::Jedec29F;
  ShowChipId8(s, 0x1F, 0x07);
  EXPECT_EQ(shown.edManufacID, " 0x1F");
  EXPECT_EQ(shown.edDeviceID, " 0x07");
  EXPECT_FALSE(shown.edLockbitVisible);
}

TEST_F(IdFixture, Mcs51ThirdSignatureByte) {
  s.profile.DeviceType = DeviceType::Mcs51;
  IdValuesOf(s).Mcs51Signature3 = 3;
  ShowChipId8(s, 0x1E, 0x87);
  EXPECT_EQ(shown.edDeviceName, " AT87LV51");
  IdValuesOf(s).Mcs51Signature3 = 9;  // not listed: the first lookup's name (none) stays
  ShowChipId8(s, 0x1E, 0x87);
  EXPECT_EQ(shown.edDeviceName, " ");
}

TEST_F(IdFixture, AvrNamesAndLockModes) {
  s.profile.DeviceType = DeviceType::Avr;
  IdValuesOf(s).AvrSignature3 = 5;
  struct Row {
    uint8_t lock;
    const char* mode;
  };
  for (const Row& r : {Row{0xFC, " 1 Tryb blokady"}, Row{0x7F, " 2 Tryb blokady"}, Row{0x3F, " 3 Tryb blokady"},
                       Row{0x80, " ? Tryb blokady"}}) {
    IdValuesOf(s).AvrLockByte = r.lock;
    ShowChipId8(s, 0x1E, 0x91);
    EXPECT_EQ(shown.edManufacName, " Atmel  ( AVR )");
    EXPECT_EQ(shown.edDeviceName, " AT90S2333");
    EXPECT_EQ(shown.edLockMode, r.mode);
    EXPECT_TRUE(shown.edLockbitVisible);
    EXPECT_TRUE(shown.lbLockbitVisible);
  }
  EXPECT_EQ(shown.edLockbit, " 0x80");
  EXPECT_EQ(AvrChipName(0x93, 3), " AT90S/LS8535");
  EXPECT_EQ(AvrChipName(0x93, 2), "");
}

TEST_F(IdFixture, BootBlockRows) {
  s.profile.DeviceType = DeviceType::Jedec29F;
  IdValuesOf(s).BootLockBottom = 0x01;
  IdValuesOf(s).BootLockTop = 0x00;
  ShowChipId8(s, 0x1C, 0x89);  // EON top boot block: the second row only
  EXPECT_FALSE(shown.edLockbitVisible);
  EXPECT_FALSE(shown.edLockModeVisible);
  EXPECT_TRUE(shown.edBootBlockIDVisible);
  EXPECT_TRUE(shown.lbBootBlock2Visible);
  EXPECT_EQ(shown.lbBootBlock2, "Boot block Top");
  EXPECT_EQ(shown.edBootBlockID, " 0x00");
  EXPECT_EQ(shown.edBootBlockID2, " LockOut Disable");

  ShowChipId8(s, 0x1C, 0x5B);  // bottom only
  EXPECT_TRUE(shown.edLockbitVisible);
  EXPECT_EQ(shown.lbLockbit, "Boot block Bottom");
  EXPECT_EQ(shown.edLockMode, " LockOut Enable");
  EXPECT_FALSE(shown.edBootBlockIDVisible);

  ShowChipId8(s, 0x1F, 0x17);  // ATMEL: both rows
  EXPECT_TRUE(shown.edLockbitVisible);
  EXPECT_TRUE(shown.edBootBlockIDVisible);

  ShowChipId8(s, 0x01, 0x20);  // no boot block: both rows hidden again
  EXPECT_FALSE(shown.edLockbitVisible);
  EXPECT_FALSE(shown.edBootBlockIDVisible);
  EXPECT_EQ(shown.edBootBlockID2, " ");
}

TEST_F(IdFixture, WordWideNames) {
  struct Row {
    uint16_t maker, device;
    const char* makerName;
    const char* chipName;
  };
  const Row rows[] = {
      {0x0001, 0x22F6, " AMD", " Am29LV320T"},
      {0x0001, 0x22F9, " AMD", " Am29LV320T"},
      {0x0089, 0x88C1, " Intel", " 28F800 C3B"},
      {0x00B0, 0x00ED, " SHARP", " LH28F800BJx-BTL"},
      {0x0001, 0x0020, " AMD", " "},
      {0x001C, 0x225B, " [----]", " "},  // EON is known byte-wide only
      {0x0101, 0x22F6, " [----]", " "},
  };
  IdValuesOf(s).BootLockBottom = 0x01;
  for (const Row& r : rows) {
    ShowChipId16(s, r.maker, r.device);
    EXPECT_EQ(shown.edManufacName, r.makerName) << std::hex << r.maker << " " << r.device;
    EXPECT_EQ(shown.edDeviceName, r.chipName) << std::hex << r.maker << " " << r.device;
  }
  EXPECT_EQ(shown.edManufacID, " 0x0101");
  EXPECT_EQ(shown.edDeviceID, " 0x22F6");
  EXPECT_TRUE(shown.edLockbitVisible);
  EXPECT_EQ(shown.edLockbit, " 0x01");
}

TEST_F(IdFixture, TheCfiButtonReflectsOnlyTheCurrentRun) {
  s.profile.DeviceType = DeviceType::Jedec29F;
  BeginIdRun(s);
  std::memcpy(CfiOf(s).CfiData + 0x10, "QRY", 3);
  CfiOf(s).CfiValid = true;
  ShowChipId8(s, 0x01, 0xA4);
  EXPECT_TRUE(shown.btnCFIVisible);
  // The next run reads a chip without CFI.
  BeginIdRun(s);
  EXPECT_FALSE(CfiOf(s).CfiValid);
  EXPECT_EQ(CfiOf(s).CfiData[0x10], 0);
  ShowChipId8(s, 0xBF, 0xB7);
  EXPECT_FALSE(shown.btnCFIVisible);
  EXPECT_EQ(shown.edDeviceName, " SST39SF040A");
  std::memcpy(CfiOf(s).CfiData + 0x10, "QRY", 3);
  ShowChipId16(s, 0x0001, 0x2258);
  EXPECT_TRUE(shown.btnCFIVisible);
}

}  // namespace
}  // namespace tilvar
