#include "chips/ident/show_id.h"

#include "core/report.h"

namespace tilvar {

// Placeholder until the name tables land: codes only.
void ShowChipId8(Session& s, uint8_t maker, uint8_t device) {
  s.idPanel.visible = true;
  s.idPanel.edManufacID = Format(" 0x%.2X", maker);
  s.idPanel.edDeviceID = Format(" 0x%.2X", device);
  s.ui.ShowIdPanel(s.idPanel);
}

void ShowChipId16(Session& s, uint16_t maker, uint16_t device) {
  s.idPanel.visible = true;
  s.idPanel.edManufacID = Format(" 0x%.4X", maker);
  s.idPanel.edDeviceID = Format(" 0x%.4X", device);
  s.ui.ShowIdPanel(s.idPanel);
}

void ShowBootBlockLock(Session&, int) {}

}  // namespace tilvar
