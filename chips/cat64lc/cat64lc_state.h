// The CAT64LC family's state: the selected chip's frames.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

// CAT64LC frames and where the word address sits in them.
struct Cat64lcCommandSet {
  uint16_t ReadFrame = 0xA800;
  uint32_t WriteFrame = 0xA4000000;
  uint16_t WriteEnable = 0xA300;
  uint16_t WriteDisable = 0xA000;
  int AddressShift = 2;
};

struct Cat64lcState {
  Cat64lcCommandSet Cat64lcCommands;
};

inline Cat64lcState& Cat64lcOf(Session& s) { return s.families.Get<Cat64lcState>(); }
inline const Cat64lcState& Cat64lcOf(const Session& s) { return s.families.Get<Cat64lcState>(); }

}  // namespace tilvar
