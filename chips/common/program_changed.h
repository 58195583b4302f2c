// Writing only what changed: the chip read where the loaded data goes, then
// only the pages (sectors, words; on flash the bytes) that differ written and
// verified. Families whose program loops keep to the run frame's WriteOnly
// ranges take part.
#pragma once
#include <cstdint>

#include "core/commands.h"
#include "core/differences.h"

namespace tilvar {

struct Session;

// The selected chip's program runs can keep to some pages.
bool WritesOnlyChanged(const Session& s);

struct ChangedRun {
  CommandResult result = CommandResult::Dispatched;  // the last run's
  bool readFailed = false;
  uint64_t changedBytes = 0;  // loaded bytes the chip does not hold
  uint64_t writtenBytes = 0;  // bytes of the pages written
  bool eraseNeeded = false;   // flash: a byte must gain a bit, at rise
  ByteDifference rise{};
};

// Reads, compares and writes as above (nothing when nothing differs, nor
// when the flash needs an erase first).
ChangedRun ProgramChanged(Session& s);

}  // namespace tilvar
