// Writing only what changed: the chip ends holding the file, only the pages
// with a difference were written (a fraction of a full program's port
// accesses), nothing is written when nothing differs, and flash that must
// gain a bit is left alone.
#include <gtest/gtest.h>

#include <memory>

#include "chips/common/program_changed.h"
#include "core/commands.h"
#include "support/leaf_fixture.h"

namespace tilvar {
namespace {

void Load(test::LeafFixture<>& f) {
  const uint32_t size = f.s.buf.DeviceSize;
  for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>((i * 7 + (i >> 9)) | 1);
  f.s.buf.DataLength = size;
}

TEST(ProgramChanged, WritesOnlyThePagesThatDiffer) {
  for (const char* leaf : {"24C512    (128)", "AT28C256  (64)", "AT29C040A    (256)", "29F040", "AT25HP1024 (128)", "CAT64LC40"}) {
    SCOPED_TRACE(leaf);
    test::LeafFixture f(leaf);
    Load(f);
    const uint64_t before = f.board->Accesses();
    RunCommand(f.s, Command::Program);
    const uint64_t full = f.board->Accesses() - before;
    EXPECT_TRUE(WritesOnlyChanged(f.s));
    // Three bytes lose bits (so flash takes them without an erase).
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t a : {3u, size / 2 + 5, size - 1}) f.s.buf[a] &= 0x80;
    const uint64_t start = f.board->Accesses();
    const ChangedRun run = ProgramChanged(f.s);
    const uint64_t used = f.board->Accesses() - start;
    EXPECT_EQ(run.changedBytes, 3u);
    EXPECT_FALSE(run.eraseNeeded);
    EXPECT_GT(run.writtenBytes, 0u);
    EXPECT_LT(run.writtenBytes, size / 16);
    EXPECT_EQ(f.s.OperationFailed, 0);
    EXPECT_TRUE(f.ChipHolds(size)) << "the chip does not hold the file";
    // A read of what the file covers and the few pages: less than a full program.
    EXPECT_LT(used, full) << used << " accesses against a full program's " << full;
    f.ExpectIdle();

    // Nothing differs: nothing is written.
    const uint64_t again = f.board->Accesses();
    const ChangedRun same = ProgramChanged(f.s);
    EXPECT_EQ(same.changedBytes, 0u);
    EXPECT_EQ(same.writtenBytes, 0u);
    EXPECT_LT(f.board->Accesses() - again, full);
  }
}

TEST(ProgramChanged, FlashThatMustGainABitNeedsAnErase) {
  test::LeafFixture f("29F040");
  Load(f);
  RunCommand(f.s, Command::Program);
  f.s.buf[100] = 0xFF;  // every byte was loaded with bit 0 set and others clear
  const ChangedRun run = ProgramChanged(f.s);
  EXPECT_TRUE(run.eraseNeeded);
  EXPECT_EQ(run.rise.address, 100u);
  EXPECT_NE(f.chip->Contents()[100], 0xFF) << "the chip was written";
  f.ExpectIdle();
}

}  // namespace
}  // namespace tilvar
