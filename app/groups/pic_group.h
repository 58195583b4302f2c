// The PIC parts of the window outside the settings group: the device-ID
// panel and the "Konfiguracja PIC18F" tab.
#pragma once
#include <QGroupBox>

#include "core/ui.h"

namespace tilvar::gui {

QGroupBox* BuildPicIdPanel(QWidget* parent);
void ShowPicIdPanel(QGroupBox* panel, const PicIdPanel& p);
void BuildPic18fPage(QWidget* page);

}  // namespace tilvar::gui
