// The EPROMs: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuEprom[] = {
    G(0, "EPROM"),
    G(1, "27Cxxx  "),
    L(2, "27C16  (TRK9)", 215, H::M27C),
    L(2, "27C32  (TRK9)", 201, H::M27C),
    L(2, "27C64", 202, H::M27C),
    L(2, "27C128", 203, H::M27C),
    L(2, "27C256", 204, H::M27C),
    L(2, "M87C256", 501, H::M27C),
    L(2, "27C512", 205, H::M27C),
    L(2, "27C010/1000/1001", 206, H::M27C),
    L(2, "27C020/2000/2001", 207, H::M27C),
    L(2, "27C040/4000/4001", 208, H::M27C),
    L(2, "27C080/801   (TRK9)", 209, H::M27C),
    L(2, "AT27C080 (pro 50uS)", 210, H::M27C),
    S(2),
    L(2, "27C1024, 27C210", 301, H::M27C),
    L(2, "27C2048, 27C220", 302, H::M27C),
    N(2, "27C202", 302),
    L(2, "27C4096, 27C240", 303, H::M27C),
    L(2, "27C4002", 303, H::M27C),
    S(2),
    L(2, "27C400", 401, H::M27C),
    L(2, "27C800", 402, H::M27C),
    L(2, "27C160", 403, H::M27C),
    L(2, "27C322", 404, H::M27C),
    G(1, "27xxx"),
    L(2, "2716  (TRK9)", 101, H::M27),
    L(2, "2732  (TRK9)", 102, H::M27),
    L(2, "2764", 103, H::M27),
    L(2, "27128", 104, H::M27),
    L(2, "27256", 105, H::M27),
    L(2, "27512", 106, H::M27),
    L(2, "27010", 107, H::M27),
    L(2, "27020", 108, H::M27),
    L(2, "27040", 109, H::M27),
};

const MenuRow kMenuEpromKasowanyElektrycznie[] = {
    G(0, TN("EPROM kasowany elektrycznie")),
    G(1, "Winbond 27E/27C"),
    L(2, "W27x256   (Vpe 14V)", 1, H::M27E),
    L(2, "W27x512  (Vpe 14V)", 2, H::M27E),
    L(2, "W27x010  (Vpe 14V)", 3, H::M27E),
    L(2, "W27x020  (Vpe 14V)", 4, H::M27E),
    L(2, "W27x040  (Vpe 14V)", 5, H::M27E),
    G(1, "MTP MX26Cx000"),
    L(2, "MX26C1000", 101, H::MX26C),
    L(2, "MX26C2000", 102, H::MX26C),
    L(2, "MX26C4000 (Vep 12.5V)", 5, H::M27E),
    G(1, "SST27SFxxx"),
    L(2, "SST27SF256  (Vpe 12V)", 1, H::M27E),
    L(2, "SST27SF512  (Vpe 12V)", 2, H::M27E),
    L(2, "SST27SF010  (Vpe 12V)", 3, H::M27E),
    L(2, "SST27SF020  (Vpe 12V)", 4, H::M27E),
    L(2, "SST27SF040  (Vpe 12V)", 5, H::M27E),
    G(1, "SST37VFxxx (3.3V)"),
    L(2, "SST37VF512  (Vpe 12V)", 101, H::SST37VF),
    L(2, "SST37VF010  (Vpe 12V)", 102, H::SST37VF),
    L(2, "SST37VF020  (Vpe 12V)", 103, H::SST37VF),
    L(2, "SST37VF040  (Vpe 12V)", 104, H::SST37VF),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> EpromMenus() {
  return {{"EPROM", kMenuEprom}, {"EPROM kasowany elektrycznie", kMenuEpromKasowanyElektrycznie}};
}

}  // namespace tilvar
