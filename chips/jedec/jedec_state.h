// The JEDEC flash family's state: the sector-protection panels and the
// settings group p49F00xsetting.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/session.h"

namespace tilvar {

// A chip's sectors: their starts, each ending where the next begins, the
// last at the chip's end.
struct SectorMap {
  uint32_t size = 0;
  std::span<const uint32_t> starts;
  uint32_t End(size_t sector) const { return sector + 1 < starts.size() ? starts[sector + 1] - 1 : size - 1; }
};

// Sector protection: the MXIC variant index (0..6) and the selected chip's
// sector map,
// the grid's rows as the last state read left them, the grid's selected row
// (0 the header, -1 none) and whether "Zablokuj" and "Odblokuj" are enabled.
// The ST/EON four-step panel: which of its four buttons is enabled.
struct MxicState {
  int MxicVariant = 0;
  SectorMap sectorMap;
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

// What the routines take from the selected chip's record.
struct JedecChipState {
  bool StatusRegisterProgram = false;  // the byte-mode program polls the status register
};

inline MxicState& MxicOf(Session& s) { return s.families.Get<MxicState>(); }
inline const MxicState& MxicOf(const Session& s) { return s.families.Get<MxicState>(); }
inline JedecGroupState& JedecGroupOf(Session& s) { return s.families.Get<JedecGroupState>(); }
inline const JedecGroupState& JedecGroupOf(const Session& s) { return s.families.Get<JedecGroupState>(); }
inline JedecChipState& JedecChipOf(Session& s) { return s.families.Get<JedecChipState>(); }
inline const JedecChipState& JedecChipOf(const Session& s) { return s.families.Get<JedecChipState>(); }

}  // namespace tilvar
