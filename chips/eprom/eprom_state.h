// The EPROM family's state: what the selected part's record tells the
// routines.
#pragma once
#include "chips/eprom/eprom_chips.h"
#include "core/session.h"

namespace tilvar {

struct EpromState {
  // The routine the program dispatcher runs for the selected part.
  EpromProgramming programming = EpromProgramming::Own;
};

inline EpromState& EpromOf(Session& s) { return s.families.Get<EpromState>(); }
inline const EpromState& EpromOf(const Session& s) { return s.families.Get<EpromState>(); }

}  // namespace tilvar
