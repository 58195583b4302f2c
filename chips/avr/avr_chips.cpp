// The AVR microcontrollers: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuAvr[] = {
    G(0, "AVR"),
    L(1, "AT90S1200   DIP20", 101, H::AVR),
    L(1, "AT90S2313   DIP20", 102, H::AVR),
    L(1, "AT90S2333   DIP28", 103, H::AVR),
    L(1, "AT90S4433   DIP28", 104, H::AVR),
    L(1, "AT90S4414   DIP40", 105, H::AVR),
    L(1, "AT90S8515   DIP40", 106, H::AVR),
    L(1, "AT90S4434   DIP40", 107, H::AVR),
    L(1, "AT90S8535   DIP40", 108, H::AVR),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> AvrMenus() {
  return {{"AVR", kMenuAvr}};
}

}  // namespace tilvar
