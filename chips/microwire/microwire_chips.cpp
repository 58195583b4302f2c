// The Microwire EEPROMs: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuMicrowire[] = {
    G(0, "Microwire"),
    G(1, "93Cxx"),
    G(2, " 8  BIT"),
    L(3, "93C06 (8bit)", 1, H::M93C),
    L(3, "93C46 (8bit)", 2, H::M93C),
    L(3, "93LC46 (8bit)", 3, H::M93C),
    L(3, "93C56 (8bit)", 4, H::M93C),
    L(3, "93C57 (8bit)", 5, H::M93C),
    L(3, "93C66 (8bit)", 6, H::M93C),
    L(3, "93C76 (8bit)", 7, H::M93C),
    L(3, "93C86 (8bit)", 8, H::M93C),
    G(2, " 16 BIT"),
    L(3, "93C06A (16bit)", 9, H::M93C),
    L(3, "93C46A (16bit)", 10, H::M93C),
    L(3, "93C66 (16bit)", 12, H::M93C),
    L(3, "93C56 (16bit)", 11, H::M93C),
    L(3, "93C76 (16bit)", 13, H::M93C),
    L(3, "93C86 (16bit)", 14, H::M93C),
    G(1, "AT59Cxx  (8bit)"),
    L(2, "AT59C11", 201, H::M93C),
    L(2, "AT59C22", 202, H::M93C),
    L(2, "AT59C13", 203, H::M93C),
    G(1, "CAT35Cxx", kDisabled),
    L(2, "CAT35C102", 301, H::M93C),
    L(2, "CAT35C104", 302, H::M93C),
    L(2, "CAT35C108", 303, H::M93C),
    G(1, "TC89C10x", kDisabled),
    N(2, "TC89C101"),
    N(2, "TC89C102"),
    G(1, "M6M80x1", kDisabled),
    N(2, "M6M8011AP"),
    N(2, "M6M8021P"),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> MicrowireMenus() {
  return {{"Microwire", kMenuMicrowire}};
}

}  // namespace tilvar
