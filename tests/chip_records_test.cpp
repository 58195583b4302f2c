// Every chip the device menu offers is one record, and the virtual chip of
// that record's name is the chip the record describes: its own data sheet
// gives the same array, page and electronic ID (the every-leaf round trip
// runs the ID on the virtual board).
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/family.h"
#include "core/handlers.h"
#include "core/selection.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

const Catalogue& C() { return Catalogue::Get(); }

// Every leaf a user can choose (in the window or by menu path) whose click
// belongs to a family and selects a chip (a Tag 0 leaf selects none).
std::vector<int> ChipLeaves() {
  std::vector<int> out;
  for (size_t i = 0; i < C().Entries().size(); ++i) {
    const MenuEntry& e = C().Entries()[i];
    const bool reachable = C().Reachable(static_cast<int>(i)) || C().Hidden(static_cast<int>(i));
    if (e.IsLeaf() && !e.Inert() && reachable && e.tag != 0 && FamilyOfHandler(e.handler))
      out.push_back(static_cast<int>(i));
  }
  return out;
}

class EveryChip : public ::testing::TestWithParam<int> {};

TEST_P(EveryChip, RecordAndVirtualChipAgree) {
  const int index = GetParam();
  const MenuEntry& e = C().At(index);
  ASSERT_NE(e.record, nullptr) << "a chip leaf without its record: " << C().Path(index);
  const ChipRecord& r = *e.record;
  EXPECT_FALSE(r.name.empty());
  EXPECT_GT(r.size, 0u);
  // A page written in the caption is the record's page.
  std::smatch m;
  static const std::regex captionPage(R"(\((\d+)\)\s*$)");
  const std::string caption = e.caption;
  if (std::regex_search(caption, m, captionPage)) {
    EXPECT_EQ(std::stoul(m[1].str()), r.page) << caption;
  }

  // The selection copies the record: the buffer is the chip's size.
  test::BoardFixture f;
  hw::PowerDown(f.s.hw);
  ASSERT_TRUE(ChooseLeaf(f.s, index, true));
  EXPECT_EQ(f.s.record, &r);
  // (A PIC's buffer counts its words.)
  const bool picWords = r.cells == CellLayout::PicWords14 || r.cells == CellLayout::PicWords12;
  EXPECT_EQ(f.s.buf.DeviceSize, picWords ? r.size : r.Bytes());

  ASSERT_FALSE(r.virtualChip.empty()) << "no virtual chip for " << r.name;
  auto model = sim::MakeVirtualChip(r.virtualChip);
  ASSERT_NE(model, nullptr) << "no virtual chip named \"" << r.virtualChip << "\"";
  const sim::ChipFacts facts = model->Facts();
  EXPECT_EQ(facts.bytes, r.Bytes());
  EXPECT_EQ(facts.page, r.page);
  EXPECT_EQ(facts.hasId, r.id.present);
  if (r.id.present) {
    EXPECT_TRUE(r.id.Matches(facts.maker, facts.device))
        << std::hex << "the chip answers " << facts.maker << " " << facts.device << ", the record says "
        << r.id.maker << " " << r.id.device;
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, EveryChip, ::testing::ValuesIn(ChipLeaves()), test::LeafTestName);

// A leaf with no chip behind it selects nothing: the chip chosen before stays.
TEST(ChipRecords, ALeafWithoutARecordKeepsTheChosenChip) {
  test::BoardFixture f;
  hw::PowerDown(f.s.hw);
  ASSERT_TRUE(ChooseLeaf(f.s, C().Find("27C256").index, true));
  const ChipRecord* chosen = f.s.record;
  ASSERT_NE(chosen, nullptr);
  const uint32_t size = f.s.buf.DeviceSize;
  MenuItem bare = C().Item(C().Find("24C02").index);
  bare.record = nullptr;
  Select(f.s, C().At(C().Find("24C02").index).handler, bare);
  EXPECT_EQ(f.s.record, chosen);
  EXPECT_EQ(f.s.buf.DeviceSize, size);
}

}  // namespace
}  // namespace tilvar
