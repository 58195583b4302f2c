#include "chips/common/wire.h"

namespace tilvar::wire {

void PowerUp(Session& s, const Lines& lines, Ticks settle) {
  hw::SetControl(s.hw, hw::kC1, true);
  detail::Drive(s, lines.dataToChip, lines.clock);
  Select(s, lines, false);
  hw::SetControl(s.hw, hw::kC2, true);
  Wait(s, settle);
}

}  // namespace tilvar::wire
