// A family's own ID panel (the PIC device-ID word): a group box named and
// titled by the family, its fields two to a row, and an "OK" button that
// closes it.
#pragma once
#include <QGroupBox>

#include "core/ui.h"

namespace tilvar::gui {

// The panel for p: made in parent on first use (found by p's object name
// after that), filled and shown or hidden.
QGroupBox* ShowExtraIdPanel(QWidget* parent, const ExtraIdPanel& p);

}  // namespace tilvar::gui
