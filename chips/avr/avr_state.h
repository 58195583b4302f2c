// The AVR family's state between runs.
#pragma once
#include <cstdint>
#include <string>

#include "core/session.h"

namespace tilvar {

// AVR: the per-chip context the selection fills, the fuse and lock settings,
// and what the ID run leaves for the ID panel.
struct AvrState {
  // tWP/tWC of these parts (the track bars move them with the common pair).
  int32_t AvrTwp = 1, AvrTwc = 10;
  // The flash and EEPROM sizes; the EEPROM sits in the buffer at EepromAreaOffset.
  uint32_t AvrFlashSize = 0;
  uint32_t AvrEepromSize = 0;
  uint8_t Signature[3] = {};
  uint8_t FuseValue = 0xFF;
  int LockMode = 1;             // 1..3, the Tag of rbAVRm1..rbAVRm3
  std::string cbFbit0_caption = "FSTRT";
  bool fuseBoxes1to4_enabled = false;
  std::string edEPRFuse = " 0xFF";
};

inline AvrState& AvrOf(Session& s) { return s.families.Get<AvrState>(); }
inline const AvrState& AvrOf(const Session& s) { return s.families.Get<AvrState>(); }

}  // namespace tilvar
