// The CAT64LC EEPROMs: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuSpiCat64lcxx16bit[] = {
    G(1, "CAT64LCxx  (16bit)"),
    L(2, "CAT64LC10", 101, H::CAT64LC10),
    L(2, "CAT64LC20", 102, H::CAT64LC10),
    L(2, "CAT64LC40", 103, H::CAT64LC10),
    S(0),
    N(0, TN(" Wymagany adapter 3.3V")),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> Cat64lcMenus() {
  return {{"SPI/CAT64LCxx  (16bit)", kMenuSpiCat64lcxx16bit}};
}

}  // namespace tilvar
