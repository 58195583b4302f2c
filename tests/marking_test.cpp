// Markings printed on real chips, and the device-menu leaf each must find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/marking.h"

namespace tilvar {
namespace {

TEST(Marking, CaptionsStandForTheirPartNames) {
  using V = std::vector<std::string>;
  EXPECT_EQ(PartNames("27C010/1000/1001"), (V{"27C010", "27C1000", "27C1001"}));
  EXPECT_EQ(PartNames("39SF/49F512"), (V{"39SF512", "49F512"}));
  EXPECT_EQ(PartNames("28C64/65"), (V{"28C64", "28C65"}));
  EXPECT_EQ(PartNames("AT89C51       (4KB)"), (V{"AT89C51"}));
  EXPECT_EQ(PartNames("MX29F001 - B"), (V{"MX29F001B"}));
  EXPECT_EQ(PartNames("29F002 NT"), (V{"29F002NT"}));
  EXPECT_EQ(PartNames("D8748H  Vpp= 21V"), (V{"D8748H"}));
  EXPECT_EQ(PartNames("6116      2KB"), (V{"6116"}));
  EXPECT_EQ(PartNames("12C508/A  (OTP)"), (V{"12C508", "12C508A"}));
  EXPECT_EQ(PartNames("SST39LF/VF512"), (V{"SST39LF512", "SST39VF512"}));
  EXPECT_EQ(PartNames("ASD         AE49F2008"), (V{"AE49F2008"}));
}

TEST(Marking, RealMarkingsFindTheirLeaf) {
  const Catalogue& c = Catalogue::Get();
  struct Case {
    const char* marking;
    const char* path;
  };
  const Case cases[] = {
      {"M27C512-12", "EPROM/27Cxxx/27C512"},
      {"D27C256-200V10", "EPROM/27Cxxx/27C256"},
      {"TMS27C512-12", "EPROM/27Cxxx/27C512"},
      {"HN27C256AG-10", "EPROM/27Cxxx/27C256"},
      {"2764A", "EPROM/27xxx/2764"},
      {"AT24C02", "I2C/24Cxxx/24C02"},
      {"24LC02", "I2C/24Cxxx/24C02"},
      {"24aa02", "I2C/24Cxxx/24C02"},
      {"AT89C51", "MCS-51/AT89C5x/AT89C51       (4KB)"},
      {"at 28c256-15pc", "EEPROM/AT28Cxxx/AT28C256  (64)"},
      {"MX29F040PC-90", "Flash 29/39/49Fxxx/MXIC 29Fxxx/MX29F040"},
      {"W27C512-45", "EPROM kasowany elektrycznie/Winbond 27E/27C/W27x512  (Vpe 14V)"},
      {"PIC16F84A-04/P", "Mikroprocesor PIC/PIC 16x84/PIC 16F84A  (P 5mS)"},
      {"SST39SF010A-70-4C-NHE", "Flash 29/39/49Fxxx/39/49Fxxx/39SF/49F010"},
      // The maker's own part, or a part of no named maker, before another maker's.
      {"AM29F040B-90JC", "Flash 29/39/49Fxxx/29Fxxx/29F040"},
      {"82802AC8", "Oprogramowanie HUB / LPC/INTEL / ATMEL/intel 82802AC"},
      {"HM6264LP-70", "SRAM/6264      8KB"},
      // Found though it selects nothing, so the user hears so.
      {"AT89S52-24PU", "MCS-51/AT89C5x/AT89S52       (8KB)"},
      {"93LC46B-I/P", "Microwire/93Cxx/16 BIT/93C46A (16bit)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.marking);
    const auto found = FindByMarking(c, k.marking);
    if (found.empty()) {
      ADD_FAILURE() << "nothing found";
      continue;
    }
    EXPECT_EQ(c.Path(found[0].index), k.path);
    if (found.size() > 1) {
      EXPECT_LT(found[0].rank, found[1].rank) << c.Path(found[1].index) << " as close";
    }
  }
}

// The last letter of a Microwire part is its organisation: only leaves of
// that organisation are offered.
TEST(Marking, MicrowireOrganisationLettersPickTheirOrganisation) {
  const Catalogue& c = Catalogue::Get();
  const struct {
    const char* marking;
    const char* organisation;
  } cases[] = {{"93LC46B-I/P", "16bit"}, {"93C46A", "8bit"}, {"93LC46A/SN", "8bit"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.marking);
    const auto found = FindByMarking(c, k.marking);
    EXPECT_FALSE(found.empty());
    for (const MarkingMatch& m : found) EXPECT_NE(c.Path(m.index).find(k.organisation), std::string::npos) << c.Path(m.index);
  }
}

// A marking that matches nothing is offered the nearest names by spelling.
TEST(Marking, MissesSuggestTheNearestNames) {
  const Catalogue& c = Catalogue::Get();
  const struct {
    const char* marking;
    const char* nearest;  // nullptr: nothing near
  } cases[] = {{"27C2561", "EPROM/27Cxxx/27C256"}, {"AT28C265", "EEPROM/AT28Cxxx/AT28C256  (64)"}, {"NE555", nullptr}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.marking);
    const std::vector<int> near = NearestByName(c, k.marking, 6);
    if (!k.nearest) {
      EXPECT_TRUE(near.empty());
      continue;
    }
    bool named = false;
    for (int i : near) named = named || c.Path(i) == k.nearest;
    EXPECT_TRUE(named);
  }
}

TEST(Marking, AmbiguousAndUnknownMarkings) {
  const Catalogue& c = Catalogue::Get();
  // Two leaves of one name (the page sizes differ): both, equally close.
  const auto both = FindByMarking(c, "24C512");
  ASSERT_GE(both.size(), 2u);
  EXPECT_EQ(both[0].rank, both[1].rank);
  EXPECT_TRUE(FindByMarking(c, "NE555").empty());
  EXPECT_TRUE(FindByMarking(c, "").empty());
  EXPECT_TRUE(FindByMarking(c, "27C2561").empty()) << "a digit after the number is another part";
}

}  // namespace
}  // namespace tilvar
