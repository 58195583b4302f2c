// The MCS-51 microcontrollers: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuMcs51[] = {
    G(0, "MCS-51"),
    G(1, "AT89C5x"),
    N(2, TN("Wybór automatyczny"), 0, kDisabled),
    L(2, "AT89C51       (4KB)", 2, H::muMCS51),
    L(2, "AT89C52       (8KB)", 3, H::muMCS51),
    L(2, "AT89C55       (20KB)", 4, H::muMCS51),
    N(2, "AT89S51       (4KB)", 0, kDisabled),
    N(2, "AT89S52       (8KB)", 0, kDisabled),
    L(2, "AT82S8252   (8K+2K)", 5, H::muMCS51),
    L(2, "AT89S53       (12KB)", 6, H::muMCS51),
    L(2, "AT89C55WD (20KB/6.5V)", 7, H::muMCS51),
    L(2, "AT89C51RC  (32KB/6.5V)", 8, H::muMCS51),
    L(2, "IS89C52        (8KB)", 3, H::muMCS51),
    L(2, "SST89C54    (16KB)", 13, H::muMCS51),
    L(2, "SST89C58     (32KB)", 14, H::muMCS51),
    S(2),
    L(2, "i87x51   (4KB)", 9, H::muMCS51),
    L(2, "i87x52   (8KB)", 10, H::muMCS51),
    L(2, "i87x54   (16KB)", 11, H::muMCS51),
    L(2, "i87x58   (32KB)", 12, H::muMCS51),
    G(1, "AT80Cx051"),
    L(2, "AT89C1051", 2, H::AT89Cx051),
    L(2, "AT89C1051U", 2, H::AT89Cx051),
    L(2, "AT89C2051", 3, H::AT89Cx051),
    L(2, "AT89C4051", 4, H::AT89Cx051),
    G(1, "P87C/89Cxxxx"),
    N(2, TN("Wybór automatyczny"), 0, kDisabled),
    L(2, "P89C51RB2   (16KB)", 101, H::muMCS51, kDisabled),
    L(2, "P89C51RC2   (32KB)", 102, H::muMCS51, kDisabled),
    L(2, "P89C51RD2   (64KB)", 103, H::muMCS51, kDisabled),
    L(2, "P87C51          (4KB)", 151, H::muMCS51),
    L(2, "P87C52          (8KB)", 152, H::muMCS51),
    L(2, "P87C524        (16KB)", 153, H::muMCS51),
    L(2, "P87C528        (32KB)", 154, H::muMCS51),
    N(2, "P87C51RB+   (16KB)", 0, kDisabled),
    N(2, "P87C51RC+   (32KB)", 0, kDisabled),
    N(2, "P87C51RD+   (64KB)", 0, kDisabled),
    G(1, "Atmel T8xC51Rx", kDisabled),
    N(2, "T89C51RA"),
    N(2, "T89C51RB"),
    N(2, "T89C51RC"),
    N(2, "T89C51RD"),
    G(1, "INTEL", kDisabled),
    L(2, "i87C51FA", 301, H::muMCS51),
    L(2, "i87C51FB", 302, H::muMCS51),
    L(2, "i87C51FC", 303, H::muMCS51),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> Mcs51Menus() {
  return {{"MCS-51", kMenuMcs51}};
}

}  // namespace tilvar
