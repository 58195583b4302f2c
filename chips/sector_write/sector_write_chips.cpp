// The sector-write flash chips: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuFlashAt29c29eexxx[] = {
    G(0, "Flash  AT29C/29EExxx"),
    L(1, "AT29C256      (64)", 102, H::AT29C),
    L(1, "AT29C257      (64)", 103, H::AT29C),
    L(1, "AT29C512      (128)", 104, H::AT29C),
    L(1, "AT29C010      (128)", 105, H::AT29C),
    L(1, "AT29C020      (256)", 106, H::AT29C),
    L(1, "AT29C040A    (256)", 107, H::AT29C),
    L(1, "AT29C040      (512)", 108, H::AT29C),
    L(1, "ASD  AE29F1008  (128)", 105, H::AT29C),
    L(1, "ASD  AE29F2008  (128)", 109, H::AT29C),
    L(1, "W29EE512/C512   (128)", 201, H::AT29C),
    L(1, "W29EE011/C010   (128)", 202, H::AT29C),
    L(1, "SST PH29EE010   (128)", 202, H::AT29C),
    L(1, "W29EE012            (128)", 202, H::AT29C),
    L(1, "W29C020              (128)", 203, H::AT29C),
    L(1, "W29C040/C042    (256)", 204, H::AT29C),
};

// The handler does not size Tags 1 to 8 of this disabled group.
const MenuRow kMenuAt29lvxxx[] = {
    G(0, "AT29LVxxx", kDisabled),
    N(1, "AT29LV256    (64)"),
    L(1, "AT29LV512    (128)", 1, H::AT29C),
    L(1, "AT29LV010A  (128)", 2, H::AT29C),
    L(1, "AT29BV010A  (128)", 3, H::AT29C),
    L(1, "AT29LV020    (256)", 4, H::AT29C),
    L(1, "AT29BV020    (256)", 5, H::AT29C),
    L(1, "AT29LV040A  (256)", 6, H::AT29C),
    L(1, "AT29BV040A  (256)", 7, H::AT29C),
    L(1, "AT29LV040    (512)", 8, H::AT29C),
    // clang-format on
};

// clang-format on

}  // namespace

std::vector<MenuFragment> SectorWriteMenus() {
  return {{"Flash  AT29C/29EExxx", kMenuFlashAt29c29eexxx}, {"AT29LVxxx", kMenuAt29lvxxx}};
}

}  // namespace tilvar
