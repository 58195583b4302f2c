// Settings: what a start with a given store shows, and what a close writes.
#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "core/selection.h"
#include "core/settings.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

std::vector<MenuItem> g_items;
std::vector<Handler> g_handlers;

// A 27Cxxx stand-in following the selection frame, for the two Tags used here.
void Fake27C(Session& s, const MenuItem& item) {
  g_items.push_back(item);
  g_handlers.push_back(Handler::M27C);
  SelectionFrame(s, item, [&](Session& t) {
    t.profile.DeviceType = DeviceType::Eprom27C;
    t.profile.ChipPackage = 28;
    if (item.tag == 202) SetBufferSize(t, 8192);
    if (item.tag == 204) SetBufferSize(t, 0x8000);
    return item.tag == 202 ? 1 : item.tag == 204 ? 3 : 0;
  });
}

void AnyHandler(Session&, const MenuItem& item) {
  g_items.push_back(item);
  g_handlers.push_back(Handler::Count);
}

struct SettingsFixture : ::testing::Test, test::SessionFixture {
  MemorySettingsStore store;
  std::vector<SelectFn> saved;

  void SetUp() override {
    g_items.clear();
    g_handlers.clear();
    for (int h = 1; h < static_cast<int>(Handler::Count); ++h)
      saved.push_back(OverrideHandler(static_cast<Handler>(h), &AnyHandler));
    OverrideHandler(Handler::M27C, &Fake27C);
  }
  void TearDown() override {
    for (int h = 1; h < static_cast<int>(Handler::Count); ++h) OverrideHandler(static_cast<Handler>(h), saved[h - 1]);
  }
};

const std::vector<std::string> kSaveOrder = {
    "PORT",     "ERASE",      "CHECKSUM",       "DEVICE",         "FILES",          "Epr_eep",        "Epr_DeviceID",
    "Epr_Skip0xFF", "Epr_fastPro", "Epr_tilvar", "Epr_sequ", "mcs51_ModeLock", "frmEprom_width", "frmEprom_Height"};

TEST_F(SettingsFixture, FirstStartCreatesTheKeySelectsNothingAndClosingWritesAll) {
  s.controls.edDevice = "design-time text";
  LoadSettings(s, store);
  EXPECT_TRUE(store.exists);
  // DeviceType 0 with Tag 0: the 27Cxxx handler runs and keeps what was there.
  ASSERT_EQ(g_items.size(), 1u);
  EXPECT_EQ(g_items[0].tag, 0);
  EXPECT_EQ(s.buf.DeviceSize, 0u);
  EXPECT_EQ(s.controls.cbPort, 0);
  EXPECT_EQ(s.hw.port.DataPort, 0x378u);
  EXPECT_EQ(s.controls.edDevice, "design-time text");
  EXPECT_EQ(s.profile.DipPattern, 0);
  EXPECT_EQ(s.panel.dipText, "4000000000000");
  EXPECT_EQ(s.buf.Get(0), 0xFF);
  EXPECT_EQ(s.buf.Get(ChipBuffer::kSize - 1), 0xFF);

  SaveSettings(s, store);
  EXPECT_EQ(store.writes, kSaveOrder);
  EXPECT_EQ(*store.ReadInt("frmEprom_height"), 480);
  EXPECT_EQ(*store.ReadInt("frmEprom_width"), 590);
  EXPECT_EQ(*store.ReadString("DEVICE"), "design-time text");
}

TEST_F(SettingsFixture, AStored27C256IsSelectedAgainThenTheDeviceTextApplies) {
  store.Put("Epr_eep", 0);
  store.Put("Epr_DeviceID", 204);
  store.Put("DEVICE", std::string("Mój 27C256"));
  store.Put("Epr_Skip0xFF", 1);  // after the selection, which clears it
  LoadSettings(s, store);
  ASSERT_EQ(g_items.size(), 1u);
  EXPECT_EQ(g_items[0].caption, "27C256");
  EXPECT_EQ(g_items[0].tag, 204);
  EXPECT_EQ(s.profile.DipPattern, 3);
  EXPECT_EQ(s.panel.dipText, "4110011011000");
  EXPECT_EQ(s.buf.DeviceSize, 0x8000u);
  EXPECT_EQ(s.controls.edDevice, "Mój 27C256");
  EXPECT_TRUE(s.profile.Skip0xFF);
  EXPECT_TRUE(s.panel.cbSkip_0xFF_checked);
  EXPECT_EQ(s.panel.edShiftAdr, " A0 --> A14");
}

TEST_F(SettingsFixture, StoredCodesThatReSelectNothing) {
  for (int code : {38, 41, 48, 1000, -1}) {
    g_items.clear();
    MemorySettingsStore st;
    st.Put("Epr_eep", code);
    st.Put("Epr_DeviceID", 204);
    LoadSettings(s, st);
    EXPECT_TRUE(g_items.empty()) << code;
    EXPECT_EQ(Code(s.profile.DeviceType), code);
  }
}

TEST_F(SettingsFixture, StoredCodesReachTheirFamilyHandler) {
  store.Put("Epr_eep", 12);
  store.Put("Epr_DeviceID", 204);
  LoadSettings(s, store);
  ASSERT_EQ(g_items.size(), 1u);
  EXPECT_EQ(g_items[0].caption, "39SF/49F040");
  // A Tag no leaf carries still reaches the handler, which decides.
  g_items.clear();
  MemorySettingsStore st;
  st.Put("Epr_eep", 33);
  st.Put("Epr_DeviceID", 999);
  LoadSettings(s, st);
  ASSERT_EQ(g_items.size(), 1u);
  EXPECT_EQ(g_items[0].caption, "");
  EXPECT_EQ(g_items[0].tag, 999);
}

TEST_F(SettingsFixture, TheTrk9NumberingAndOptions) {
  store.Put("Epr_tilvar", 1);
  store.Put("Epr_sequ", 1);
  store.Put("Epr_fastPro", 1);
  store.Put("mcs51_ModeLock", 2);
  store.Put("ERASE", 1);
  store.Put("CHECKSUM", 1);
  store.Put("PORT", 1);
  store.Put("FILES", std::string("/home/u/roms"));
  LoadSettings(s, store);
  EXPECT_TRUE(s.controls.BoardTRK9);
  EXPECT_EQ(s.panel.sbTilvar, "TRK9");
  EXPECT_TRUE(s.panel.pTRK9Visible);
  EXPECT_TRUE(s.profile.SequMode);
  EXPECT_TRUE(s.profile.FastProgram);
  EXPECT_EQ(s.controls.mcs51_ModeLock, 2);
  EXPECT_TRUE(s.controls.cb28FastErase);
  EXPECT_TRUE(s.profile.QuickErase);
  EXPECT_EQ(s.controls.cbCheckType, 1);
  EXPECT_EQ(s.hw.port.DataPort, 0x278u);
  EXPECT_EQ(s.controls.files, "/home/u/roms");

  SaveSettings(s, store);
  EXPECT_EQ(*store.ReadInt("Epr_tilvar"), 1);
  EXPECT_EQ(*store.ReadInt("mcs51_ModeLock"), 2);
}

TEST_F(SettingsFixture, TheHeightUnderBothSpellings) {
  for (const char* name : {"frmEprom_Height", "frmEprom_height", "FRMEPROM_HEIGHT"}) {
    MemorySettingsStore st;
    st.Put(name, 700);
    st.Put("frmEprom_width", 800);
    LoadSettings(s, st);
    EXPECT_EQ(s.controls.frmEprom_height, 700) << name;
    EXPECT_EQ(s.controls.frmEprom_width, 800);
    SaveSettings(s, st);
    EXPECT_EQ(st.Size(), 14u) << name;  // one value, whatever the spelling
  }
}

TEST_F(SettingsFixture, DamagedValuesCountAsMissing) {
  store.Put("PORT", std::string("2"));  // wrong type
  store.Put("CHECKSUM", 9);             // no such item
  store.Put("Epr_eep", std::string("0"));
  store.Put("Epr_DeviceID", 204);
  store.Put("DEVICE", 5);
  store.Put("mcs51_ModeLock", 7);
  store.Put("frmEprom_height", -3);
  LoadSettings(s, store);
  EXPECT_EQ(s.controls.cbPort, 0);
  EXPECT_EQ(s.controls.cbCheckType, 0);
  EXPECT_EQ(s.controls.mcs51_ModeLock, 0);
  EXPECT_EQ(s.controls.frmEprom_height, 480);
  // DeviceType stays 0, so the 27Cxxx handler re-selects Tag 204.
  ASSERT_EQ(g_items.size(), 1u);
  EXPECT_EQ(s.controls.edDevice, "27C256");
}

TEST_F(SettingsFixture, AKeyThatCannotBeOpenedIsIgnoredBothWays) {
  store.openable = false;
  store.Put("Epr_tilvar", 1);
  LoadSettings(s, store);
  EXPECT_FALSE(s.controls.BoardTRK9);
  EXPECT_EQ(s.panel.dipText, "4000000000000");  // the start still ends with the pattern
  SaveSettings(s, store);
  EXPECT_TRUE(store.writes.empty());
}

}  // namespace
}  // namespace tilvar
