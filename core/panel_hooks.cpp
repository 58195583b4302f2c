#include "core/panel_hooks.h"

#include "core/panel.h"

namespace tilvar {

void winstat(Session& s) {
  ComputePanel(s);
  s.ui.HideProcess();
  s.ui.Refresh();
}

void SetDipPattern(Session& s, int pattern) {
  ApplyDipPattern(s, pattern);
  winstat(s);
}

}  // namespace tilvar
