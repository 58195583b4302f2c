// The PIC part of the window outside the settings group: the
// "Konfiguracja PIC18F" tab.
#pragma once
#include <QWidget>

#include "app/family_group.h"

namespace tilvar::gui {

void BuildPic18fPage(FamilyGroupHost& host, QWidget* page);

}  // namespace tilvar::gui
