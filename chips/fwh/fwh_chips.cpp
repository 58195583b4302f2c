// The firmware-hub and LPC flash chips: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuOprogramowanieHubLpc[] = {
    G(0, "Oprogramowanie HUB / LPC"),
    G(1, "INTEL / ATMEL"),
    L(2, "intel 82802AB", 101, H::N82802AB),
    L(2, "intel 82802AC", 102, H::N82802AB),
    L(2, "AT49LW040", 101, H::N82802AB),
    L(2, "AT49LW080", 102, H::N82802AB),
    G(1, "SST ( FWH )"),
    L(2, "SST49LF002A", 101, H::SST49LF002),
    L(2, "SST49LF003A", 102, H::SST49LF002),
    L(2, "SST49LF004A", 103, H::SST49LF002),
    L(2, "SST49LF008A", 104, H::SST49LF002),
    G(1, "SST ( LPC )"),
    L(2, "SST49LF020", 101, H::SST49LF002),
    L(2, "SST49LF020A", 101, H::SST49LF002),
    L(2, "SST49LF030A", 102, H::SST49LF002),
    L(2, "SST49LF040", 103, H::SST49LF002),
    N(2, "SST49LF040B"),
    L(2, "SST49LF080A", 104, H::SST49LF002),
    G(1, "Winbond"),
    L(2, "W49V002A", 101, H::SST49LF002),
    L(2, "W49V002FA", 101, H::SST49LF002),
    L(2, "W39V040A", 102, H::SST49LF002),
    L(2, "W39V040FA", 102, H::SST49LF002),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> FwhMenus() {
  return {{"Oprogramowanie HUB / LPC", kMenuOprogramowanieHubLpc}};
}

}  // namespace tilvar
