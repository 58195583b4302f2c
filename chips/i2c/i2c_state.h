// The I2C family's settings group " Ustawienia 24Cxxx ": the pin-7 radio
// buttons show the level actually driven, so they start at L with Pin7Mode 0.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

struct I2cState {
  bool rbPin7High_checked = false;
  bool rbPin7Low_checked = true;
};

inline I2cState& I2cOf(Session& s) { return s.families.Get<I2cState>(); }
inline const I2cState& I2cOf(const Session& s) { return s.families.Get<I2cState>(); }

}  // namespace tilvar
