// The CFI answer the last ID run captured (the flash families that query it).
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

// The CFI answer the last ID run captured.
struct CfiState {
  uint8_t CfiData[0x80] = {};
  bool CfiValid = false;
};

inline CfiState& CfiOf(Session& s) { return s.families.Get<CfiState>(); }
inline const CfiState& CfiOf(const Session& s) { return s.families.Get<CfiState>(); }

}  // namespace tilvar
