// The 12 V and Intel flash chips: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuFlash28fxxx[] = {
    G(0, "Flash 28Fxxx"),
    G(1, "28Fxxx"),
    L(2, "28F64", 101, H::M28F),
    L(2, "28F128", 102, H::M28F),
    L(2, "28F256", 103, H::M28F),
    L(2, "28F512", 104, H::M28F),
    L(2, "28F010", 105, H::M28F),
    L(2, "28F020", 106, H::M28F),
    L(2, "28F040", 107, H::M28F),
    S(2),
    L(2, "Am28F256A", 121, H::M28F),
    L(2, "Am28F512A", 122, H::M28F),
    L(2, "Am28F010A", 123, H::M28F),
    N(2, "Am28F020A"),
    L(2, "28F001", 201, H::i28Fx00),
    G(1, "SST28xF0x0, 4001"),
    L(2, "SST28xF040A", 1, H::SST28xF040),
    L(2, "LE28F4001", 10, H::SST28xF040),
    G(1, "MX28Fx000"),
    L(2, "MX28F1000", 101, H::MX28F),
    L(2, "MX28F2000", 102, H::MX28F),
    G(1, "28F00x    8bit"),
    L(2, "i28F001BX-T", 201, H::i28Fx00),
    L(2, "i28F001BX-B", 202, H::i28Fx00),
    L(2, "i28F004", 161, H::i28Fx00),
    L(2, "i28F008", 162, H::i28Fx00),
    L(2, "i28F016", 163, H::i28Fx00),
    L(2, "i28F002BC (DIP40)", 164, H::i28Fx00),
    L(2, "LH28F004 - B", 141, H::i28Fx00),
    L(2, "LH28F004 - T", 142, H::i28Fx00),
    L(2, "LH28F008 - B", 143, H::i28Fx00),
    L(2, "LH28F008 - T", 144, H::i28Fx00),
    G(1, "28Fx00    8/16bit"),
    L(2, "i28F200 - T", 101, H::i28Fx00),
    L(2, "i28F200 - B", 102, H::i28Fx00),
    L(2, "i28F400 - T", 103, H::i28Fx00),
    L(2, "i28F400 - B", 104, H::i28Fx00),
    L(2, "i28F800 - T", 105, H::i28Fx00),
    L(2, "i28F800 - B", 106, H::i28Fx00),
    L(2, "i28F160 - T", 107, H::i28Fx00),
    L(2, "i28F160 - B", 108, H::i28Fx00),
    L(2, "LH28F400 - B", 121, H::i28Fx00),
    L(2, "LH28F400 - T", 122, H::i28Fx00),
    L(2, "LH28F800 - B", 123, H::i28Fx00),
    L(2, "LH28F800 - T", 124, H::i28Fx00),
    L(2, "LH28F160 - B", 125, H::i28Fx00),
    L(2, "LH28F160 - T", 126, H::i28Fx00),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> Flash28Menus() {
  return {{"Flash 28Fxxx", kMenuFlash28fxxx}};
}

}  // namespace tilvar
