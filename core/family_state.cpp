#include "core/family_state.h"

#include <atomic>

namespace tilvar {

size_t FamilyStates::NextSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

}  // namespace tilvar
