// The I2C EEPROMs: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuI2c[] = {
    G(0, "I2C"),
    G(1, "24Cxxx"),
    L(2, "24C01A/B", 201, H::M24C),
    L(2, "24C02", 202, H::M24C),
    L(2, "24C04", 203, H::M24C),
    L(2, "24C08", 204, H::M24C),
    L(2, "24C16", 205, H::M24C),
    S(2),
    L(2, "24C32     (32)", 301, H::M24C),
    L(2, "24C65     (32)", 302, H::M24C),
    L(2, "24C128    (64)", 303, H::M24C),
    L(2, "24C256    (64)", 304, H::M24C),
    L(2, "24C512    (64)", 305, H::M24C),
    L(2, "24C512    (128)", 306, H::M24C),
    N(2, "24C1024  (256)", 401, kDisabled),
    G(1, "85Cx2"),
    L(2, "85C72", 201, H::M24C),
    L(2, "85C82", 202, H::M24C),
    L(2, "85C92", 203, H::M24C),
    L(1, "SDE2526", 221, H::M24C),
    G(1, "X24C01 "),
    L(2, "X24C01", 101, H::M24C),
    L(2, "AT24C01", 101, H::M24C),
    N(2, "CAT24C01B"),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> I2cMenus() {
  return {{"I2C", kMenuI2c}};
}

}  // namespace tilvar
