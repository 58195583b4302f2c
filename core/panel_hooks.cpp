#include "core/panel_hooks.h"

namespace tilvar {

// Minimal refresh until the configuration panel model lands.
void winstat(Session& s) {
  s.buf.DeviceSize = s.buf.FullDeviceSize;
  s.ui.Refresh();
}

void SetDipPattern(Session& s, int pattern) {
  s.profile.DipPattern = pattern;
  winstat(s);
}

}  // namespace tilvar
