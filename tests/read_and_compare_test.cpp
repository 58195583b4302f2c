// The window's comparison of the chip with the buffer reads only the chip
// bytes it compares, finds every difference among them, and leaves the buffer
// as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "core/commands.h"
#include "core/differences.h"
#include "support/leaf_fixture.h"

namespace tilvar {
namespace {

TEST(ReadAndCompare, ReadsOnlyTheComparedBytesAndFindsEachDifference) {
  const struct {
    const char* what;
    uint32_t offset;   // BufferOffset
    uint32_t changed;  // chip address of a changed byte
    bool found;        // inside the compared bytes
  } kCases[] = {
      {"last byte of the file", 0, 0xFF, true},
      {"first byte past the file", 0, 0x100, false},
      {"last byte from the offset", 0x1000, 0x10FF, true},
      {"byte before the offset", 0x1000, 0xFFF, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    test::LeafFixture f("29F010");
    auto chip = f.chip->Contents();
    for (uint32_t a = 0; a < chip.size(); ++a) chip[a] = static_cast<uint8_t>(a * 7 + 3);
    // The file: the chip's 256 bytes from the offset.
    for (uint32_t i = 0; i < 256; ++i) f.s.buf[i] = chip[c.offset + i];
    f.s.buf.DataLength = 256;
    f.s.buf.BufferOffset = c.offset;
    chip[c.changed] ^= 0x5A;
    const std::vector<uint8_t> before(f.s.buf.data(), f.s.buf.data() + 512);

    const uint64_t start = f.board->Accesses();
    const Differences d = ReadAndCompare(f.s);
    const uint64_t used = f.board->Accesses() - start;

    EXPECT_EQ(d.bytes.size(), c.found ? 1u : 0u);
    if (c.found && !d.bytes.empty()) {
      EXPECT_EQ(d.bytes.front().address, c.changed);
    }
    EXPECT_EQ(0, std::memcmp(before.data(), f.s.buf.data(), before.size())) << "the buffer changed";
    EXPECT_EQ(f.s.buf.BufferOffset, c.offset);
    // A whole read of the 128 KiB chip against the 256 bytes compared.
    const uint64_t fullStart = f.board->Accesses();
    f.s.buf.BufferOffset = 0;
    RunCommand(f.s, Command::Read);
    EXPECT_LT(used * 100, f.board->Accesses() - fullStart) << "the comparison read more than it compared";
    f.ExpectIdle();
  }
}

}  // namespace
}  // namespace tilvar
