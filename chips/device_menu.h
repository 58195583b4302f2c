// The device menu in menu order, made of the registered families' parts.
#pragma once
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

// Every row of the device menu (aborts when a part's family is not registered).
std::vector<MenuRow> DeviceMenu();
// The names of the families' parts, in menu order.
std::vector<const char*> DeviceMenuParts();

}  // namespace tilvar
