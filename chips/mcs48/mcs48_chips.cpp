// The MCS-48/41 microcontrollers: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuMcs4841[] = {
    G(0, "MCS-48/41"),
    G(1, "EPROM (Vea= 18V)"),
    L(2, "D8748H  Vpp= 21V", 101, H::D8748),
    L(2, "D8749H  Vpp= 21V", 102, H::D8748),
    N(2, "D8741H  Vpp= 21V"),
    L(2, "D8742H  Vpp= 21V", 102, H::D8748),
    G(1, "OTP      (Vea= 18V)"),
    L(2, "P8748H  Vpp= 21V", 101, H::D8748),
    L(2, "P8749H  Vpp= 21V", 102, H::D8748),
    L(2, "P8741H  Vpp= 21V", 101, H::D8748),
    L(2, "P8742H  Vpp= 21V", 102, H::D8748),
    G(1, "ROM     (Vea= 12V)"),
    L(2, "P8048AH  Vpp= 15V", 201, H::D8748),
    L(2, "P8049AH  Vpp= 15V", 202, H::D8748),
    L(2, "P8050AH  Vpp= 15V", 203, H::D8748),
    L(2, "P8041AH  Vpp = 15V", 201, H::D8748),
    L(2, "P8042AH  Vpp= 15V", 202, H::D8748),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> Mcs48Menus() {
  return {{"MCS-48/41", kMenuMcs4841}};
}

}  // namespace tilvar
