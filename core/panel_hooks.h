// The configuration panel's entry points that selection and commands call.
#pragma once
#include "core/session.h"

namespace tilvar {

// Refresh of the panel, the commands' state, the checksum and the grids.
void winstat(Session& s);
// The switch-pattern routine: records the pattern and refreshes the panel.
void SetDipPattern(Session& s, int pattern);

}  // namespace tilvar
