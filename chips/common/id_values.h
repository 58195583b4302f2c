// What the family ID runs leave for the identification panel besides the
// codes: the boot-block lock bytes, the AVR lock byte and the third
// signature bytes of the AVR and MCS-51 parts.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

struct IdValues {
  int BootLockBottom = 0;
  int BootLockTop = 0;
  uint8_t AvrSignature3 = 0;
  uint8_t AvrLockByte = 0;
  uint8_t Mcs51Signature3 = 0;
};

inline IdValues& IdValuesOf(Session& s) { return s.families.Get<IdValues>(); }
inline const IdValues& IdValuesOf(const Session& s) { return s.families.Get<IdValues>(); }

}  // namespace tilvar
