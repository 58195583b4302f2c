#include "hw/clock.h"

#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace tilvar::hw {

int64_t RealClock::Counter() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void RealClock::DelayTicks(int32_t n) {
  if (n <= 0) return;
  const int64_t start = Counter();
  const int64_t deadline = DelayDeadline(start, n, Frequency());
  while (Counter() < deadline) {
  }
}

namespace {
struct SavedPriority {
  bool saved = false;
  int policy = SCHED_OTHER;
  sched_param param{};
  int nice = 0;
};
SavedPriority g_saved;
}  // namespace

void ChangePriority(bool raise) {
  if (raise) {
    if (!g_saved.saved) {
      g_saved.policy = sched_getscheduler(0);
      sched_getparam(0, &g_saved.param);
      g_saved.nice = getpriority(PRIO_PROCESS, 0);
      g_saved.saved = true;
    }
    sched_param p{};
    p.sched_priority = sched_get_priority_max(SCHED_FIFO);
    for (int i = 0; i < 30; ++i) {
      if (sched_setscheduler(0, SCHED_FIFO, &p) == 0) return;
    }
    // Not permitted: the best nice value the process may get.
    for (int n = -20; n < g_saved.nice; ++n) {
      if (setpriority(PRIO_PROCESS, 0, n) == 0) return;
    }
    return;
  }
  if (!g_saved.saved) return;
  for (int i = 0; i < 30; ++i) {
    if (sched_setscheduler(0, g_saved.policy < 0 ? SCHED_OTHER : g_saved.policy, &g_saved.param) == 0) break;
  }
  setpriority(PRIO_PROCESS, 0, g_saved.nice);
  g_saved.saved = false;
}

TrackRange RerangeTrack(int32_t value) {
  const int64_t maximum = std::min<int64_t>(10 * static_cast<int64_t>(value), 50000);
  return {static_cast<int>(maximum), static_cast<int>(maximum / 20), value};
}

std::string TimingText(int32_t ticks) {
  char text[48];
  if (ticks > 999) {
    std::snprintf(text, sizeof text, " %0.1f mS", ticks * 0.001);
  } else {
    std::snprintf(text, sizeof text, " %0.1f uS", static_cast<double>(ticks));
  }
  return text;
}

std::string RcTimeText(int32_t position) {
  char text[48];
  if (position >= 1000) {
    std::snprintf(text, sizeof text, " %0.1f mS", position * 0.001);
  } else {
    std::snprintf(text, sizeof text, " %0.1f uS", static_cast<double>(position));
  }
  return text;
}

}  // namespace tilvar::hw
