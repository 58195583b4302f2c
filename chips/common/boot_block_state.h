// The block map of the block-erased flash families (firmware hub, Intel 16-bit).
#pragma once
#include <cstdint>
#include <vector>

#include "core/session.h"

namespace tilvar {

// Block-erased flash (Intel 16-bit boot-block parts, the firmware-hub 82802):
// the item's geometry row, whether its blocks must be unlocked first, and the
// block map built from the geometry at selection (one start address per
// block, in chip words for the word-wide parts).
struct BootBlockState {
  int Geometry = 0;
  bool C3BlockLock = false;
  std::vector<uint32_t> BlockMap;
};

inline BootBlockState& BootOf(Session& s) { return s.families.Get<BootBlockState>(); }
inline const BootBlockState& BootOf(const Session& s) { return s.families.Get<BootBlockState>(); }

}  // namespace tilvar
