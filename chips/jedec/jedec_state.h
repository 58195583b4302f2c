// The JEDEC flash family's state: the sector-protection panels and the
// settings group p49F00xsetting.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/session.h"

namespace tilvar {

// MXIC sector protection: variant index (0..6) and sector count of the panel,
// the grid's rows as the last state read left them, the grid's selected row
// (0 the header, -1 none) and whether "Zablokuj" and "Odblokuj" are enabled.
// The ST/EON four-step panel: which of its four buttons is enabled.
struct MxicState {
  int MxicVariant = 0;
  int MxicSectorCount = 0;
  std::vector<std::string> rows;
  int selectedRow = -1;
  bool lockButtonsEnabled = false;
  std::array<bool, 4> stepEnabled{};
};


// The settings group p49F00xsetting and the MXIC sector grid.
struct JedecGroupState {
  std::string p49F00xsetting_caption;
  std::string cbFujitsu_fastmode_caption;
  int sgMXICF29SecVfyF29_rows = 1;
};

inline MxicState& MxicOf(Session& s) { return s.families.Get<MxicState>(); }
inline const MxicState& MxicOf(const Session& s) { return s.families.Get<MxicState>(); }
inline JedecGroupState& JedecGroupOf(Session& s) { return s.families.Get<JedecGroupState>(); }
inline const JedecGroupState& JedecGroupOf(const Session& s) { return s.families.Get<JedecGroupState>(); }

}  // namespace tilvar
