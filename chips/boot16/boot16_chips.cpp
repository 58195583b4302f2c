// The Intel 16-bit boot-block flash chips: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuFlash16BitLvIntel28fx00[] = {
    G(1, "INTEL 28Fx00"),
    L(2, "28F400 B3T", 101, H::N28F4001),
    L(2, "28F400 B3B", 102, H::N28F4001),
    L(2, "28F800 B3T", 104, H::N28F4001),
    L(2, "28F800 B3B", 105, H::N28F4001),
    L(2, "28F160 B3T", 106, H::N28F4001),
    L(2, "28F160 B3B", 107, H::N28F4001),
    L(2, "28F800 C3T", 201, H::N28F4001),
    L(2, "28F800 C3B", 202, H::N28F4001),
    L(2, "28F160 C3T", 203, H::N28F4001),
    L(2, "28F160 C3B", 204, H::N28F4001),
    L(2, "28F320 C3T", 205, H::N28F4001),
    L(2, "28F320 C3B", 206, H::N28F4001),
    G(1, "Adapter EPROM 16bit", kHidden | kDisabled),
    L(2, "i28F800C3B", 202, H::i28F800C3B),
    // The six leaves of this hidden group are inert; their captions name the
    // parts the group was meant for.
};

// clang-format on

}  // namespace

std::vector<MenuFragment> Boot16Menus() {
  return {{"Flash 16 bit (LV)/INTEL 28Fx00", kMenuFlash16BitLvIntel28fx00}};
}

}  // namespace tilvar
