// The CFI panel's rows from a stored answer: the fields' values, the regions,
// the extended tables, and answers that do not keep to the standard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chips/common/cfi_decode.h"

namespace tilvar {
namespace {

struct Answer {
  uint8_t d[0x80] = {};
  Answer() {
    d[0x10] = 'Q', d[0x11] = 'R', d[0x12] = 'Y';
    d[0x13] = 0x02;
  }
  // The value cell of address a.
  std::string Value(uint32_t a) const { return DecodeCfi(d)[a - 15][3]; }
  std::string Cell(uint32_t a, int c) const { return DecodeCfi(d)[a - 15][static_cast<size_t>(c)]; }
};

TEST(CfiDecode, FieldValues) {
  struct Case {
    uint32_t address;
    uint8_t code;
    const char* value;
  };
  const Case cases[] = {
      {0x27, 0x13, " 0x80000 (512Kbyte)"}, {0x1B, 0x27, " 2.7 V"},       {0x1F, 4, " 16uS"},
      {0x1F, 0, " Not Supported"},         {0x21, 10, " 1024mS"},        {0x23, 3, " 8 "},
      {0x2C, 2, " 2"},                     {0x1F, 200, " --"},           {0x27, 64, " --"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    Answer a;
    a.d[c.address] = c.code;
    EXPECT_EQ(a.Value(c.address), c.value);
    EXPECT_EQ(a.Cell(c.address, 1), " 0x" + std::string(c.address < 0x20 ? "1" : "2") +
                                         "0123456789ABCDEF"[c.address & 0xF]);
  }
  Answer a;
  EXPECT_EQ(a.Value(0x10), " Q");
  EXPECT_EQ(a.Value(0x13), " AMD/Fujitsu Standard");
  EXPECT_EQ(a.Cell(0x13, 0), "Primary OEM Command Set");
  EXPECT_EQ(a.Value(0x14), "") << "the field's second byte shows its code only";
  a.d[0x2A] = 200;
  EXPECT_EQ(a.Value(0x2A), " --");
}

TEST(CfiDecode, EraseBlockRegions) {
  Answer a;
  a.d[0x2C] = 2;
  const uint8_t regions[] = {0x07, 0x00, 0x20, 0x00, 0x1E, 0x00, 0x00, 0x01};
  std::memcpy(&a.d[0x2D], regions, sizeof regions);
  EXPECT_EQ(a.Value(0x2D), " 8 * ( 0x2000 )");
  EXPECT_EQ(a.Cell(0x2D, 0), "Informacja kasowania bloku 0    ");
  EXPECT_EQ(a.Value(0x31), " 31 * ( 0x10000 )");
  EXPECT_EQ(a.Cell(0x30, 2), " 0x00");
  EXPECT_EQ(a.Cell(0x35, 1), " ") << "no third region";
}

TEST(CfiDecode, PrimaryTableAddressBelow0x35StopsAfterTheRegions) {
  Answer a;
  a.d[0x15] = 0x31;
  a.d[0x2C] = 1;
  const CfiGrid g = DecodeCfi(a.d);
  EXPECT_EQ(g[0x30 - 15][1], " 0x30") << "the region's last byte";
  for (uint32_t r = 0x31 - 15; r < kCfiGridRows; ++r) EXPECT_EQ(g[r][1], " ") << r;
}

TEST(CfiDecode, IntelAndAmdExtendedRows) {
  Answer intel;
  intel.d[0x15] = 0x35;
  intel.d[0x35] = 'P', intel.d[0x36] = 'R', intel.d[0x37] = 'I', intel.d[0x38] = '1', intel.d[0x39] = '0';
  intel.d[0x3E] = 1;
  intel.d[0x42] = 0xC0;
  EXPECT_EQ(intel.Cell(0x35, 0), "Query-unique ASCII string - PRI -");
  EXPECT_EQ(intel.Value(0x37), " I");
  EXPECT_EQ(intel.Value(0x38), " 1");
  EXPECT_EQ(intel.Value(0x3E), " Tak");
  EXPECT_EQ(intel.Value(0x42), " 12.0 V");
  EXPECT_EQ(intel.Cell(0x48, 0), "Reserved for future use");

  Answer amd;
  amd.d[0x15] = 0x40;
  amd.d[0x45] = 0;
  amd.d[0x46] = 2;
  amd.d[0x47] = 4;
  amd.d[0x4C] = 7;
  EXPECT_EQ(amd.Value(0x45), " Required");
  EXPECT_EQ(amd.Value(0x46), " To Read & Write");
  EXPECT_EQ(amd.Value(0x47), " 4 = Numer sektora     ");
  EXPECT_EQ(amd.Value(0x4C), " --");
  EXPECT_EQ(amd.Value(0x4D), " Not Supported");
}

TEST(CfiDecode, MalformedAnswersStayInsideTheTable) {
  Answer a;
  a.d[0x2C] = 0xFF;          // more regions than the table holds
  a.d[0x15] = 0xFF, a.d[0x16] = 0xFF;  // P = 0xFFFF
  a.d[0x1F] = 200;           // 2^200
  std::memset(&a.d[0x2D], 0xFF, 0x80 - 0x2D);
  const CfiGrid g = DecodeCfi(a.d);
  ASSERT_EQ(g.size(), static_cast<size_t>(kCfiGridRows));
  EXPECT_EQ(g[0x1F - 15][3], " --");
  // The last whole region ends at 0x7C; 0x7D..0x7F belong to none.
  EXPECT_EQ(g[0x79 - 15][0], "Informacja kasowania bloku 19    ");
  EXPECT_EQ(g[0x7D - 15][1], " ");
  EXPECT_EQ(g[0x79 - 15][3], " 65536 * ( 0xFFFF00 )");

  Answer near;  // P + 4 past 0x7F: no extended rows
  near.d[0x15] = 0x7C;
  const CfiGrid h = DecodeCfi(near.d);
  EXPECT_EQ(h[0x7C - 15][1], " ");
}

}  // namespace
}  // namespace tilvar
