// The SPI EEPROMs: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuSpi25cxxx[] = {
    G(1, "25Cxxx"),
    L(2, "25x010", 101, H::M25C),
    L(2, "25x020", 102, H::M25C),
    L(2, "25x040", 103, H::M25C),
    L(2, "25x080  (32)", 201, H::M25C),
    L(2, "25x160  (32)", 202, H::M25C),
    L(2, "25x320  (32)", 203, H::M25C),
    L(2, "25x640  (32)", 204, H::M25C),
    L(2, "25x128  (64)", 205, H::M25C),
    L(2, "25x256  (64)", 206, H::M25C),
    L(2, "AT25HP256   (128)", 301, H::M25C),
    L(2, "AT25HP512   (128)", 302, H::M25C),
    L(2, "AT25HP1024 (128)", 401, H::M25C),
    G(1, "M950xxx"),
    L(2, "M95010", 101, H::M25C),
    L(2, "M95020", 102, H::M25C),
    L(2, "M95040", 103, H::M25C),
    L(2, "M95080  (32)", 201, H::M25C),
    L(2, "M95160  (32)", 202, H::M25C),
    L(2, "M95320  (32)", 203, H::M25C),
    L(2, "M95640  (32)", 204, H::M25C),
    L(2, "M95128  (64)", 205, H::M25C),
    L(2, "M95256  (64)", 206, H::M25C),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> SpiMenus() {
  return {{"SPI/25Cxxx", kMenuSpi25cxxx}};
}

}  // namespace tilvar
