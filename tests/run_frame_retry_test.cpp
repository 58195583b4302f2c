// The run frame's program-with-retry loop, compare loop and blank check, on a
// scripted chip: how many attempts a unit gets, how the times grow, what a
// skipped unit does, what ends the run, and what each end reports.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "chips/common/run_frame.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

struct FrameFixture : test::BoardSession {
  FrameFixture() {
    s.profile.ProgramPulseTicks = 10;
    s.profile.WriteCycleTicks = 100;
    s.profile.Skip0xFF = true;
    s.buf.FullDeviceSize = s.buf.DeviceSize = 8;
  }
};

TEST(RunFrameRetry, AttemptsTimesSkipsAndEnds) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    std::map<uint32_t, int> failures;  // attempts that read back wrong, per address
    frame::Retry retry;
    int cancelAtPump;
    frame::RunEnd end;
    int attempts;                      // attempts made in all
    int32_t lastPulse, lastWait;       // the last attempt's times
    bool failed;
  };
  const Case cases[] = {
      {"every unit at once", {1, 2, 3}, {}, {3, 5, 50, frame::kNoLimit}, -1, frame::RunEnd::Done, 3, 10, 100, false},
      {"times grow per retry", {1, 2}, {{1, 2}}, {3, 5, 50, frame::kNoLimit}, -1, frame::RunEnd::Done, 4, 20, 200, false},
      {"the wait stops at its limit", {1}, {{0, 2}}, {3, 0, 50, 120}, -1, frame::RunEnd::Done, 3, 10, 120, false},
      {"times start afresh each unit", {1, 2}, {{0, 1}}, {3, 5, 50, frame::kNoLimit}, -1, frame::RunEnd::Done, 3, 10, 100,
       false},
      {"the given first times", {1}, {}, {2, 0, 0, frame::kNoLimit, 7, 70}, -1, frame::RunEnd::Done, 1, 7, 70, false},
      {"an erased unit is skipped", {0xFF, 4}, {}, {3, 0, 0, frame::kNoLimit}, -1, frame::RunEnd::Done, 1, 10, 100, false},
      {"the last attempt ends the run", {1, 2, 3}, {{1, 9}}, {3, 0, 0, frame::kNoLimit}, -1, frame::RunEnd::Mismatch, 4,
       10, 100, true},
      {"cancel ends the run", {1, 2, 3}, {}, {3, 0, 0, frame::kNoLimit}, 2, frame::RunEnd::Cancelled, 2, 10, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameFixture f;
    Session& s = f.s;
    f.ui.cancelAtPump = c.cancelAtPump;
    std::map<uint32_t, int> left = c.failures;
    int attempts = 0;
    int32_t pulse = 0, wait = 0;
    uint32_t mismatchAt = UINT32_MAX;
    const frame::RunEnd end = frame::ProgramUnits(
        s, static_cast<uint32_t>(c.data.size()), 0x100, true, true, c.retry, [&c](uint32_t i) { return c.data[i]; },
        [&](uint32_t address, uint8_t d, int32_t p, int32_t w) {
          ++attempts;
          pulse = p;
          wait = w;
          if (left[address - 0x100] > 0) {
            --left[address - 0x100];
            return static_cast<uint8_t>(d ^ 0x10);
          }
          return d;
        },
        [&mismatchAt](uint32_t i, uint8_t) { mismatchAt = i; });
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(attempts, c.attempts);
    EXPECT_EQ(pulse, c.lastPulse);
    EXPECT_EQ(wait, c.lastWait);
    EXPECT_EQ(s.OperationFailed != 0, c.failed);
    EXPECT_EQ(mismatchAt != UINT32_MAX, c.end == frame::RunEnd::Mismatch);
  }
}

TEST(RunFrameRetry, BlankCheckReportsTheFirstWrittenUnitOnceOff) {
  struct Case {
    const char* name;
    std::vector<uint32_t> chip;   // the units the chip holds
    int tries;
    int flaky;                    // reads of unit 1 that come back written first
    int cancelAtPump;
    bool blank;
    int64_t writtenAt;            // -1: none reported
    const char* last;             // the last message
  };
  const Case cases[] = {
      {"erased", {0xFF, 0xFF, 0xFF}, 1, 0, -1, true, -1, "pusty"},
      {"written", {0xFF, 0x12, 0xFF}, 1, 0, -1, false, 1, "zapisany"},
      {"a flaky read within the tries", {0xFF, 0xFF, 0xFF}, 3, 2, -1, true, -1, "pusty"},
      {"a flaky read past the tries", {0xFF, 0xFF, 0xFF}, 2, 2, -1, false, 1, "zapisany"},
      {"cancelled", {0xFF, 0xFF, 0xFF}, 1, 0, 1, false, -1, "anulowano"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameFixture f;
    Session& s = f.s;
    s.buf.DeviceSize = static_cast<uint32_t>(c.chip.size());
    f.ui.cancelAtPump = c.cancelAtPump;
    int flaky = c.flaky;
    bool started = false, finished = false;
    int64_t writtenAt = -1;
    const bool blank = frame::BlankCheck(
        s, {.caption = "test", .blank = "pusty", .tries = c.tries, .cancelled = "anulowano"},
        [&started] { started = true; },
        [&](uint32_t u) -> uint32_t {
          if (u == 1 && flaky > 0) {
            --flaky;
            return 0x7F;
          }
          return c.chip[u];
        },
        [&](uint32_t u, uint32_t) {
          writtenAt = u;
          Message(s, "zapisany", kError);
        },
        [&finished] { finished = true; });
    EXPECT_EQ(blank, c.blank);
    EXPECT_EQ(writtenAt, c.writtenAt);
    EXPECT_TRUE(started);
    EXPECT_TRUE(finished);
    EXPECT_EQ(s.OperationFailed != 0, !c.blank);
    EXPECT_EQ(f.ui.Last().text, c.last);
    EXPECT_EQ(f.ui.Last().kind, c.blank ? kSuccess : kError);
  }
}

}  // namespace
}  // namespace tilvar
