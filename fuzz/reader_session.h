// One session for every input of a reader target: the 4 MiB buffer is made
// once, and each reader clears what it needs itself.
#pragma once
#include <cstdlib>

#include "core/load_save.h"
#include "core/session.h"
#include "hw/clock.h"

namespace tilvar::fuzz {

inline Session& ReaderSession() {
  static hw::VirtualClock clock;
  static SilentUi ui;
  static Session s(clock, ui);
  return s;
}

// What every load must leave, whatever the input.
inline void CheckLoad(const Session& s) {
  if (s.buf.DataLength > ChipBuffer::kSize || s.LoadHighWater > ChipBuffer::kSize) std::abort();
}

}  // namespace tilvar::fuzz
