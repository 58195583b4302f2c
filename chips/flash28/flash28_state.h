// The 12 V and Intel flash family's state.
#pragma once
#include <cstdint>

#include "chips/flash28/flash28_chips.h"
#include "core/session.h"

namespace tilvar {

// 12 V flash and Intel boot-block flash: what the selection decided.
struct Flash28State {
  bool cb28FastErase_enabled = true;  // not for the embedded-erase parts
  bool EmbeddedMode = false;  // Am28FxxxA: embedded program and chip erase
  // DeviceType 19: the chip's erase blocks and where its device code sits.
  IntelBlocks Blocks = IntelBlocks::Uniform64K;
  uint32_t DeviceCodeAt = 1;
};

inline Flash28State& Flash28Of(Session& s) { return s.families.Get<Flash28State>(); }
inline const Flash28State& Flash28Of(const Session& s) { return s.families.Get<Flash28State>(); }

}  // namespace tilvar
