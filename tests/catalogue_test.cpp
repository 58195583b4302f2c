// The device menu: its shape, its leaves and the lookups the command line and
// the settings rely on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chips/device_menu.h"
#include "core/catalogue.h"
#include "core/family.h"
#include "core/selection.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

const Catalogue& C() { return Catalogue::Get(); }

// The device menu is made of the families' parts: each part placed exactly
// once (a part left out would drop its chips from the menu unseen), and the
// catalogue holds every leaf of the menu those parts make. Counted from the
// registry: a new chip's leaf needs no number changed here.
TEST(Catalogue, EveryFamilysPartIsPlacedOnceWithAllItsLeaves) {
  std::map<std::string, int> placed;
  for (const char* part : DeviceMenuParts()) ++placed[part];
  size_t given = 0;
  for (const Family& f : Families()) {
    for (const MenuFragment& m : f.menus) {
      SCOPED_TRACE(m.name);
      EXPECT_EQ(placed[m.name], 1) << "the part is placed " << placed[m.name] << " times";
      given += 1;
    }
  }
  EXPECT_EQ(placed.size(), given) << "a placed part no family gives";
  int leaves = 0, childless = 0;
  for (const MenuRow& row : DeviceMenu()) {
    leaves += row.kind == EntryKind::Leaf;
    childless += row.kind != EntryKind::Group;
  }
  EXPECT_EQ(C().LeafCount(), leaves);
  // Leaves and separators: every entry of the menu without children.
  EXPECT_EQ(C().ChildlessCount(), childless);
  EXPECT_GT(leaves, 0);
}

TEST(Catalogue, TopLevelOrderSeparatorsAndHeadings) {
  std::vector<std::string> top;
  for (int i : C().Children(-1)) top.push_back(C().At(i).caption);
  const std::vector<std::string> want = {
      "EPROM", "EPROM kasowany elektrycznie", "EEPROM", "Flash 28Fxxx", "Flash 29/39/49Fxxx",
      "Flash  AT29C/29EExxx", "MCS-51", "MCS-48/41", "AVR", "SRAM", "DS12xx/TimerKeeper",
      "Oprogramowanie HUB / LPC", "Bez zabezpieczenia 29F0x0", "Bez zabezpieczenia 29F00x ", "Protect 29F00x ", "-",
      "--- Programowane szeregowo ---", "Mikroprocesor PIC", "I2C", "Microwire", "SPI", "-",
      " Wymagany adapter 3.3V", "Flash 16 bit (LV)", "Flash 8 bit  (LV)", "29VF/39LF/VF/49LFxxx", "AT29LVxxx"};
  EXPECT_EQ(top, want);
  const int heading = C().TopLevel("--- Programowane szeregowo ---");
  EXPECT_TRUE(C().At(heading).Inert());
  EXPECT_EQ(C().At(heading - 1).kind, EntryKind::Separator);
  // The PIC group's separator follows the PIC18F group.
  const auto pic = C().Children(C().TopLevel("Mikroprocesor PIC"));
  EXPECT_EQ(C().At(pic[4]).caption, "PIC 18Fxxx   ( ICSP ) ");
  EXPECT_EQ(C().At(pic[5]).kind, EntryKind::Separator);
}

TEST(Catalogue, SampleLeavesPerFamily) {
  struct Row {
    const char* path;
    int32_t tag;
    Handler handler;
    bool reachable;
  };
  const Row rows[] = {
      {"EPROM/27Cxxx/27C256", 204, Handler::M27C, true},
      {"EPROM/27Cxxx/M87C256", 501, Handler::M27C, true},
      {"EPROM/27Cxxx/27C202", 302, Handler::None, true},
      {"EPROM/27xxx/2716  (TRK9)", 101, Handler::M27, true},
      {"EPROM kasowany elektrycznie/MTP MX26Cx000/MX26C4000 (Vep 12.5V)", 5, Handler::M27E, true},
      {"EPROM kasowany elektrycznie/MTP MX26Cx000/MX26C2000", 102, Handler::MX26C, true},
      {"EPROM kasowany elektrycznie/SST37VFxxx (3.3V)/SST37VF040  (Vpe 12V)", 104, Handler::SST37VF, true},
      {"EEPROM/28Cxxx/28C512", 4, Handler::M28C, false},
      {"EEPROM/AT28Cxxx/AT28C17", 8, Handler::M28C, true},
      {"EEPROM/AT28Cxxx/CAT28C512/513", 103, Handler::AT28Cxxx, true},
      {"Flash 28Fxxx/28Fxxx/28F001", 201, Handler::i28Fx00, true},
      {"Flash 28Fxxx/SST28xF0x0, 4001/LE28F4001", 10, Handler::SST28xF040, true},
      {"Flash 28Fxxx/MX28Fx000/MX28F1000", 101, Handler::MX28F, true},
      {"Flash 28Fxxx/28Fx00    8/16bit/LH28F160 - T", 126, Handler::i28Fx00, true},
      {"Flash 29/39/49Fxxx/29Fxxx/M29F040B", 413, Handler::AT49F00x, true},
      {"Flash 29/39/49Fxxx/MXIC 29Fxxx/MX29F1610", 201, Handler::Am29Fx00, true},
      {"Flash 29/39/49Fxxx/29/49F00x/SyncMOS F29C51004T", 204, Handler::M29F, true},
      {"Flash 29/39/49Fxxx/AT49Fxxxx 8/16Bit/AT49F2048", 0, Handler::None, false},
      {"Flash  AT29C/29EExxx/W29C040/C042    (256)", 204, Handler::AT29C, true},
      {"MCS-51/AT80Cx051/AT89C4051", 4, Handler::AT89Cx051, true},
      {"MCS-51/INTEL/i87C51FB", 302, Handler::muMCS51, false},
      {"MCS-48/41/ROM     (Vea= 12V)/P8041AH  Vpp = 15V", 201, Handler::D8748, true},
      {"AVR/AT90S8535   DIP40", 108, Handler::AVR, true},
      {"SRAM/628128  128KB", 5, Handler::SRAM, true},
      {"DS12xx/TimerKeeper/M48T513      512KB", 0, Handler::None, false},
      {"Oprogramowanie HUB / LPC/Winbond/W39V040FA", 102, Handler::SST49LF002, true},
      {"Oprogramowanie HUB / LPC/INTEL / ATMEL/AT49LW080", 102, Handler::N82802AB, true},
      {"Bez zabezpieczenia 29F0x0/EON/EN29F002T", 203, Handler::EN29F002T, false},
      {"Mikroprocesor PIC/PIC 18Fxxx   ( ICSP )/PIC18F242", 701, Handler::PIC18F, true},
      {"Mikroprocesor PIC/PIC 18Fxxx   ( ICSP )/PIC18F458", 708, Handler::PIC18F, true},
      {"Mikroprocesor PIC/PIC 16F87x   ( ICSP )/PIC 16F877A", 513, Handler::M12C, true},
      {"Mikroprocesor PIC/PIC 12Cx5xx/12C509JW", 104, Handler::M12C, true},
      {"I2C/SDE2526", 221, Handler::M24C, true},
      {"I2C/24Cxxx/24C1024  (256)", 401, Handler::None, false},
      {"Microwire/93Cxx/16 BIT/93C56 (16bit)", 11, Handler::M93C, true},
      {"Microwire/CAT35Cxx/CAT35C104", 302, Handler::M93C, false},
      {"SPI/CAT64LCxx  (16bit)/CAT64LC40", 103, Handler::CAT64LC10, true},
      {"SPI/M950xxx/M95256  (64)", 206, Handler::M25C, true},
      {"Flash 16 bit (LV)/INTEL 28Fx00/28F320 C3B", 206, Handler::N28F4001, false},
      {"Flash 16 bit (LV)/Adapter EPROM 16bit/i28F800C3B", 202, Handler::i28F800C3B, false},
      {"Flash 16 bit (LV)/SST39LF/VFx00/39LF/VF160A", 205, Handler::MBM29LV160, false},
      {"29VF/39LF/VF/49LFxxx/29LVx00  ( 8/16bit )/29LV320", 305, Handler::Am29Fx00, true},
      {"AT29LVxxx/AT29LV256    (64)", 0, Handler::None, false},
  };
  for (const Row& r : rows) {
    const LeafLookup hit = C().Find(r.path);
    ASSERT_TRUE(hit.Found()) << r.path;
    const MenuEntry& e = C().At(hit.index);
    EXPECT_EQ(e.tag, r.tag) << r.path;
    EXPECT_EQ(e.handler, r.handler) << r.path;
    EXPECT_EQ(C().Reachable(hit.index), r.reachable) << r.path;
  }
}

TEST(Catalogue, CaptionsKeepTheirBlanks) {
  const int i = C().Find("27C16 (TRK9)").index;  // found by the blank-insensitive pass
  ASSERT_GE(i, 0);
  EXPECT_EQ(C().At(i).caption, "27C16  (TRK9)");
  EXPECT_EQ(C().Item(C().Find("12C509JW").index).caption, "12C509JW ");
  EXPECT_EQ(C().Path(C().Find("93C06 (8bit)").index), "Microwire/93Cxx/8  BIT/93C06 (8bit)");
}

TEST(Catalogue, LookupByCaptionAndPath) {
  EXPECT_EQ(C().Find("  27c256 ").index, C().Find("EPROM/27Cxxx/27C256").index);
  EXPECT_EQ(C().Find("27cxxx/27C256").index, C().Find("27C256").index);
  // The same caption twice: the path tells them apart.
  const LeafLookup twice = C().Find("Wybór automatyczny");
  EXPECT_FALSE(twice.Found());
  EXPECT_EQ(twice.candidates.size(), 2u);
  EXPECT_TRUE(C().Find("P87C/89Cxxxx/wybór automatyczny").Found());
  // Unknown: the leaves containing the text are offered.
  const LeafLookup unknown = C().Find("27C0");
  EXPECT_FALSE(unknown.Found());
  EXPECT_EQ(unknown.candidates.size(), 5u);  // 27C010/.., 27C020/.., 27C040/.., 27C080/801, AT27C080
  EXPECT_TRUE(C().Find("no such chip").candidates.empty());
  EXPECT_FALSE(C().Find("").Found());
  // A group is not a leaf.
  EXPECT_FALSE(C().Find("EPROM/27Cxxx").Found());
}

TEST(Catalogue, LookupByHandlerAndTagTakesTheFirstLeaf) {
  struct Row {
    Handler h;
    int32_t tag;
    const char* caption;
  };
  const Row rows[] = {
      {Handler::M27C, 204, "27C256"},       {Handler::M27C, 303, "27C4096, 27C240"},
      {Handler::M29F, 204, "39SF/49F040"},  {Handler::M28C, 9, "28C16      DIP24"},
      {Handler::i28Fx00, 201, "28F001"},    {Handler::M24C, 201, "24C01A/B"},
      {Handler::M93C, 1, "93C06 (8bit)"},
  };
  for (const Row& r : rows) {
    const MenuEntry* e = C().FindByHandlerTag(r.h, r.tag);
    ASSERT_NE(e, nullptr) << r.caption;
    EXPECT_EQ(e->caption, r.caption);
  }
  EXPECT_EQ(C().FindByHandlerTag(Handler::M27C, 999), nullptr);
  EXPECT_EQ(C().FindByHandlerTag(Handler::None, 0), nullptr);
}

TEST(Catalogue, SearchListsOnlyChoosableLeaves) {
  const auto hits = C().Search("28c256");
  std::vector<std::string> captions;
  for (const auto& h : hits) captions.push_back(h.caption);
  // CAT28C256 has no handler; nothing from hidden or disabled groups.
  EXPECT_EQ(captions, (std::vector<std::string>{"28C256", "AT28C256  (64)"}));
  EXPECT_EQ(hits[1].path, "EEPROM/AT28Cxxx/AT28C256  (64)");
  EXPECT_EQ(hits[1].tag, 102);
  EXPECT_EQ(hits[1].family, "AT28Cxxx_Click");
  EXPECT_TRUE(C().Search("AT29LV").empty());
  EXPECT_TRUE(C().Search("MBM29LV").empty());
  for (const auto& h : C().Search("")) {
    EXPECT_TRUE(C().Reachable(h.index));
    EXPECT_FALSE(C().At(h.index).Inert());
  }
}

// A stand-in for the family handler: what a click hands over.
MenuItem g_lastItem;
int g_calls = 0;
void RecordingHandler(Session&, const MenuItem& item) {
  g_lastItem = item;
  ++g_calls;
}

TEST(Catalogue, ChoosingALeafRunsItsHandlerOnlyWhenItCan) {
  test::SessionFixture f;
  Session& s = f.s;
  SelectFn previous = OverrideHandler(Handler::M27C, &RecordingHandler);
  g_calls = 0;
  EXPECT_TRUE(ChooseLeaf(s, C().Find("27C256").index));
  EXPECT_EQ(g_lastItem.caption, "27C256");
  EXPECT_EQ(g_lastItem.tag, 204);
  // The inert 27C202 shares its group and Tag but does nothing.
  EXPECT_FALSE(ChooseLeaf(s, C().Find("27C202").index));
  EXPECT_FALSE(ChooseLeaf(s, C().TopLevel("EPROM")));
  EXPECT_FALSE(ChooseLeaf(s, -1));
  EXPECT_EQ(g_calls, 1);
  OverrideHandler(Handler::M27C, previous);
}

}  // namespace
}  // namespace tilvar
