// The PIC part of the window outside the settings group: the
// "Konfiguracja PIC18F" tab.
#pragma once
#include <QWidget>

namespace tilvar::gui {

void BuildPic18fPage(QWidget* page);

}  // namespace tilvar::gui
