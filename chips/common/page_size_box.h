// The page-size box cbSsize of the page- and sector-write groups (AT28C,
// AT29C): the item of the selected SectorSize, 64 to 2048 bytes.
#pragma once
#include "core/panel.h"
#include "core/session.h"

namespace tilvar {

inline void PageSizeBox(const Session& s, PanelState& p) {
  static const int kSizes[] = {64, 128, 256, 512, 1024, 2048};
  for (int i = 0; i < 6; ++i)
    if (kSizes[i] == s.profile.SectorSize) p.cbSsizeIndex = i;
}

}  // namespace tilvar
