// The buffer's fills and edits, the offset and move fields, the offset
// confirmation, and the checksums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "buffer/checksum.h"
#include "chips/pic/pic_state.h"
#include "core/buffer_edits.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/selection.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

using test::BoardFixture;

// Bytes that differ from their neighbours and don't repeat with a short period.
void Number(ChipBuffer& b) {
  for (uint32_t i = 0; i < ChipBuffer::kSize; ++i) b.data()[i] = static_cast<uint8_t>(i % 251);
}

TEST(FillBuffer, PatternsAndThePicLayouts) {
  constexpr int kKept = -1;  // the word as it stood before the fill
  struct Case {
    int32_t type;
    int pattern;
    std::vector<std::pair<uint32_t, int>> words;  // word index, value
  };
  const Case cases[] = {
      {0, 1, {{0, 0xFFFF}, {ChipBuffer::kWords - 1, 0xFFFF}}},
      {5, 2, {{0, 0x0000}, {ChipBuffer::kWords - 1, 0x0000}}},
      {0, 3, {{0, 0x55AA}, {ChipBuffer::kWords - 1, 0x55AA}}},  // even 0xAA, odd 0x55
      {0, 4, {{0, 0xAA55}, {ChipBuffer::kWords - 1, 0xAA55}}},
      {0, 5, {{0, kKept}, {0x1000, kKept}}},                    // unknown pattern
      {16, 2, {{0, 0x3FFF}, {8199, 0x3FFF}, {8200, 0}, {16383, 0}, {16384, kKept}}},
      {17, 1, {{0, 0x3FFF}, {8199, 0x3FFF}, {8200, 0}, {16383, 0}}},
      // 12-bit PIC: program words, then the ID words, then the configuration word.
      {18, 3, {{0, 0x0FFF}, {0x1FF, 0x0FFF}, {0x200, 0}, {0x203, 0}, {0x204, kKept}, {0xFFF, 0x0FFF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " pattern " << c.pattern);
    BoardFixture f;
    Number(f.s.buf);
    f.s.profile.DeviceType = DeviceTypeFromCode(c.type);
    SetBufferSize(f.s, 0x200);
    PicOf(f.s).PicProgramSize = 0x200;
    PicOf(f.s).PicIdWordCount = 4;
    PicOf(f.s).PicConfigAddress = 0xFFF;
    PicOf(f.s).PicConfigWord = 0x123;
    f.s.controls.title = "Tilvar 0.97h    PL-0v5    plik.hex";
    f.s.buf.DataLength = 0x77;
    FillBuffer(f.s, c.pattern);
    for (auto [w, v] : c.words) {
      const int kept = static_cast<int>((2 * w) % 251 | ((2 * w + 1) % 251) << 8);
      EXPECT_EQ(f.s.buf.Word(w), v == kKept ? kept : v) << "word " << w;
    }
    EXPECT_EQ(PicOf(f.s).PicConfigWord, 0x3FFF);
    EXPECT_EQ(f.ui.title, "Tilvar 0.97h    PL-0v5    ");
    EXPECT_EQ(f.s.buf.DataLength, 0x77u) << "a fill keeps the data length";
  }
}

TEST(ConfirmOffset, YesShortensToTheChipEndNoRunsFromZeroAndBeyondIsRefused) {
  struct Case {
    bool yes;
    uint32_t length, offset, size;
    bool goOn;
    uint32_t sizeAfter, offsetAfter;
    bool asked;
  };
  const Case cases[] = {
      {false, 0x100, 0x800, 0x2000, true, 0x2000, 0, true},
      {true, 0x100, 0x800, 0x2000, true, 0x2000, 0x800, true},
      {true, 0x1900, 0x800, 0x2000, true, 0x1800, 0x800, true},
      {true, 0x1800, 0x800, 0x2000, true, 0x1800, 0x800, true},        // ends exactly at the chip's end
      {true, 0xFFFFF900, 0x800, 0x2000, true, 0x1800, 0x800, true},    // the sum would wrap in 32 bits
      {true, 0x100, 0x2000, 0x2000, false, 0x2000, 0, false},          // at the chip's end
      {true, 0x100, 0xFFFFFFFF, 0x2000, false, 0x2000, 0, false},      // far beyond
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "length " << c.length << " offset " << c.offset);
    BoardFixture f;
    SetBufferSize(f.s, c.size);
    f.s.buf.DataLength = c.length;
    f.s.buf.BufferOffset = c.offset;
    f.s.controls.edOffset = "0800";
    f.ui.answers = {c.yes};
    EXPECT_EQ(ConfirmOffset(f.s), c.goOn);
    EXPECT_EQ(f.s.buf.DeviceSize, c.sizeAfter);
    EXPECT_EQ(f.s.buf.BufferOffset, c.offsetAfter);
    if (c.asked) {
      ASSERT_EQ(f.ui.boxes.size(), 1u);
      EXPECT_EQ(f.ui.boxes[0], "Użyj ofset od 0x000800 ");
    } else {
      EXPECT_TRUE(f.ui.boxes.empty());
      EXPECT_EQ(f.ui.Last().kind, kError);
      EXPECT_NE(f.ui.Last().text.find("poza układem"), std::string::npos);
    }
    if (c.offsetAfter == 0) {
      EXPECT_EQ(f.s.controls.edOffset, "0000");
    }
  }
}

TEST(OffsetField, ParsesHexRefusesOffsetsPastTheChipAndRewritesOnLeave) {
  struct Case {
    const char* text;
    uint32_t chip;
    uint32_t offset;  // after the change; 0x55 = kept
    bool refused;     // with a message
    const char* onLeave;
  };
  const Case cases[] = {
      {"1a2B", 0x8000, 0x1A2B, false, "1a2b"},
      {"  0x7fff", 0x8000, 0x7FFF, false, "7fff"},
      {"10", 0x8000, 0x10, false, "0010"},
      {"12zz", 0x8000, 0x12, false, "0012"},
      {"", 0x8000, 0x55, false, "0055"},
      {"xyz", 0x8000, 0x55, false, "0055"},
      {"8000", 0x8000, 0x55, true, "0055"},           // at the chip's end
      {"123456789", 0x8000, 0x55, false, "0055"},    // more than 32 bits
      {"3FFFFF", 0, 0x3FFFFF, false, "3fffff"},       // no chip: the buffer bounds it
      {"400000", 0, 0x55, true, "0055"},
      {"12345", 0x80000, 0x12345, false, "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BoardFixture f;
    SetBufferSize(f.s, c.chip);
    f.s.buf.BufferOffset = 0x55;
    winstat(f.s);
    OffsetChanged(f.s, c.text);
    EXPECT_EQ(f.s.buf.BufferOffset, c.offset);
    // The "Konfiguracja" dump follows every change, not only the next refresh.
    const auto ofset = std::find_if(f.s.panel.dump.begin(), f.s.panel.dump.end(),
                                    [](const auto& row) { return row.first == "Ofset"; });
    ASSERT_NE(ofset, f.s.panel.dump.end());
    EXPECT_EQ(ofset->second, Format(" 0x%.6X", c.offset));
    EXPECT_EQ(!f.ui.messages.empty() && f.ui.Last().kind == kError, c.refused);
    OffsetExit(f.s);
    EXPECT_EQ(f.s.controls.edOffset, c.onLeave);
    EXPECT_EQ(ParseHexField(f.s.controls.edOffset), c.offset) << "the rewritten text reads back the same";
  }
}

TEST(MoveFields, ParseByTagAndRewriteAsUpperHex) {
  BoardFixture f;
  EXPECT_TRUE(MoveFieldChanged(f.s, 1, "0x10"));
  EXPECT_TRUE(MoveFieldChanged(f.s, 2, " abc"));
  EXPECT_TRUE(MoveFieldChanged(f.s, 3, "FFFFFFFF"));
  EXPECT_FALSE(MoveFieldChanged(f.s, 3, "-"));
  EXPECT_FALSE(MoveFieldChanged(f.s, 4, "12"));
  EXPECT_EQ(f.s.MoveFrom, 0x10u);
  EXPECT_EQ(f.s.MoveTo, 0xABCu);
  EXPECT_EQ(f.s.MoveSize, 0xFFFFFFFFu);
  for (int tag : {1, 2, 3}) MoveFieldExit(f.s, tag);
  EXPECT_EQ(f.s.controls.edAdrs_A, "0x10");
  EXPECT_EQ(f.s.controls.edAdrs_B, "0xABC");
  EXPECT_EQ(f.s.controls.edSizeMove, "0xFFFFFFFF");
}

TEST(MoveAToB, CopiesOverlappingBlocksBothWaysAndRefusesBlocksPastTheBuffer) {
  constexpr uint32_t kEnd = ChipBuffer::kSize;
  struct Case {
    uint32_t from, to, size;
    bool done;
  };
  const Case cases[] = {
      {0x10, 0x18, 0x10, true},           // backward copy over itself
      {0x18, 0x10, 0x10, true},           // forward copy over itself
      {0x100, 0x0, 0x4, true},
      {0x20, 0x20, 0x10, true},           // equal: nothing moves, still done
      {0x20, 0x40, 0x0, true},
      {0x0, kEnd - 0x10, 0x10, true},     // up to the last byte
      {kEnd - 0x10, 0x0, 0x11, false},    // source reaches past the end
      {0x0, kEnd - 0x10, 0x11, false},    // target reaches past the end
      {0xFFFFFFF0, 0x0, 0x20, false},     // a 32-bit sum would wrap to 0x10
      {0x0, 0x10, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.from << " -> " << c.to << " size " << c.size);
    BoardFixture f;
    Number(f.s.buf);
    const std::vector<uint8_t> before(f.s.buf.data(), f.s.buf.data() + kEnd);
    f.s.MoveFrom = c.from, f.s.MoveTo = c.to, f.s.MoveSize = c.size;
    ShowMovePanel(f.s);
    EXPECT_EQ(MoveAToB(f.s), c.done);
    const uint8_t* after = f.s.buf.data();
    if (c.done) {
      for (uint32_t i = 0; i < kEnd; ++i) {
        const bool inTarget = i >= c.to && i - c.to < c.size;
        const uint8_t expected = inTarget ? before[c.from + (i - c.to)] : before[i];
        ASSERT_EQ(after[i], expected) << "byte " << i;
      }
      EXPECT_EQ(f.ui.Last().text, kMoveDoneText);
      EXPECT_EQ(f.ui.Last().kind, kSuccess);
      EXPECT_FALSE(f.s.controls.pMoveAB_visible);
    } else {
      EXPECT_EQ(std::memcmp(after, before.data(), kEnd), 0) << "buffer untouched";
      EXPECT_EQ(f.ui.Last().kind, kError);
      EXPECT_TRUE(f.s.controls.pMoveAB_visible) << "left open for a correction";
    }
  }
  // The worked example: 0x18..0x27 hold what stood at 0x10..0x1F.
  BoardFixture f;
  Number(f.s.buf);
  f.s.MoveFrom = 0x10, f.s.MoveTo = 0x18, f.s.MoveSize = 0x10;
  MoveAToB(f.s);
  for (uint32_t i = 0; i < 0x10; ++i) EXPECT_EQ(f.s.buf.Get(0x18 + i), 0x10 + i);
}

TEST(InvertAndSwap, CoverDataLengthOnly) {
  struct Case {
    bool swap;
    uint32_t length;
    std::vector<uint8_t> first5;  // bytes 0..4 after, from 00 01 02 03 04
  };
  const Case cases[] = {
      {false, 0, {0, 1, 2, 3, 4}},
      {false, 3, {0xFF, 0xFE, 0xFD, 3, 4}},
      {true, 0, {0, 1, 2, 3, 4}},
      {true, 3, {1, 0, 3, 2, 4}},  // odd length: the last pair takes byte 3
      {true, 4, {1, 0, 3, 2, 4}},
      {true, 5, {1, 0, 3, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.swap ? "swap " : "invert ") << c.length);
    BoardFixture f;
    Number(f.s.buf);
    f.s.buf.DataLength = c.length;
    EXPECT_TRUE(c.swap ? SwapBufferBytes(f.s) : InvertBuffer(f.s));
    EXPECT_EQ(std::vector<uint8_t>(f.s.buf.data(), f.s.buf.data() + 5), c.first5);
    EXPECT_EQ(f.s.buf.Get(6), 6) << "past the data: untouched";
    EXPECT_GT(f.ui.refreshes, 0);
  }
  // A length at the buffer's end (odd) swaps the last pair and goes no further.
  BoardFixture f;
  f.s.buf.DataLength = ChipBuffer::kSize - 1;
  f.s.buf.Set(ChipBuffer::kSize - 2, 0x12);
  f.s.buf.Set(ChipBuffer::kSize - 1, 0x34);
  SwapBufferBytes(f.s);
  EXPECT_EQ(f.s.buf.Get(ChipBuffer::kSize - 2), 0x34);
  EXPECT_EQ(f.s.buf.Get(ChipBuffer::kSize - 1), 0x12);
  f.s.buf.DataLength = 0xFFFFFFFF;  // more than the buffer holds
  InvertBuffer(f.s);
  EXPECT_EQ(f.s.buf.Get(ChipBuffer::kSize - 1), 0xED);
}

TEST(Skip0xFF, ClickSetsTheFlag) {
  BoardFixture f;
  Skip0xFFClick(f.s, true);
  EXPECT_TRUE(f.s.profile.Skip0xFF);
  Skip0xFFClick(f.s, false);
  EXPECT_FALSE(f.s.profile.Skip0xFF);
}

TEST(Checksum, SumAndCrcOverTheChipOrThePicRange) {
  struct Case {
    uint32_t size;
    uint8_t fill;
    bool pic;
    int type;
    const char* text;
  };
  const Case cases[] = {
      {0, 0xFF, false, 0, "0x0000"},
      {0, 0xFF, false, 1, " 0x00000000"},
      {2048, 0xFF, false, 0, "0xF800"},
      {2048, 0xFF, false, 1, " 0x3F55D17F"},
      {2048, 0xFF, false, 2, " 0x3F55D17F"},     // the blank third item
      {32768, 0xFF, false, 0, "0x8000"},
      {0x100, 0x01, true, 0, "0x4E20"},          // 20000 bytes whatever the chip
      {0x400000, 0x00, false, 1, " 0x1147406A"},  // 4 MiB of zeros
      {0xFFFFFFFF, 0xFF, false, 0, "0x0000"},    // never past the buffer: 0x400000 * 0xFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.size << " type " << c.type);
    ChipBuffer b;
    b.Fill(c.fill);
    b.DeviceSize = c.size;
    EXPECT_EQ(ChecksumText(b, c.pic, c.type), c.text);
  }
  const char* check = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
}

TEST(Checksum, SumMatchesByteByByteAdditionAtEveryLengthAndAlignment) {
  std::vector<uint8_t> data(5000);
  std::mt19937 rng(7);
  for (auto& d : data) d = static_cast<uint8_t>(rng());
  for (size_t start : {size_t{0}, size_t{3}}) {
    unsigned expected = 0;
    for (size_t n = 0; start + n <= 4100; ++n) {
      ASSERT_EQ(Sum16(data.data() + start, n), static_cast<uint16_t>(expected)) << n;
      expected += data[start + n];
    }
  }
  std::vector<uint8_t> ff(ChipBuffer::kSize - 1, 0xFF);
  EXPECT_EQ(Sum16(ff.data(), ff.size()), 0xFF01);  // -255 in 16 bits
}

}  // namespace
}  // namespace tilvar
