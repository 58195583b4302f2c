// The Microwire family's state: the selected chip's instruction set.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

// Microwire instructions for the selected chip, start bit included.
struct MicrowireCommandSet {
  uint32_t READ = 0x300, WRITE = 0x280, EWEN = 0x260, EWDS = 0x200, ERASE = 0x380, ERAL = 0x240, WRAL = 0x220;
  int AddressBits = 7;
  int DataBits = 8;
  int InstructionLength = 10;
  int WordWidth = 1;  // bytes per chip word
};

struct MicrowireState {
  MicrowireCommandSet MicrowireCommands;
};

inline MicrowireState& MicrowireOf(Session& s) { return s.families.Get<MicrowireState>(); }
inline const MicrowireState& MicrowireOf(const Session& s) { return s.families.Get<MicrowireState>(); }

}  // namespace tilvar
