// The parallel EEPROMs and RAMs: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuEeprom[] = {
    G(0, "EEPROM"),
    G(1, "28Cxxx"),
    L(2, "28C64/65", 1, H::M28C),
    L(2, "28C128", 2, H::M28C),
    L(2, "28C256", 3, H::M28C),
    L(2, "28C512", 4, H::M28C, kDisabled),
    L(2, "28C010", 5, H::M28C),
    L(2, "28C020", 6, H::M28C),
    L(2, "28C040", 7, H::M28C),
    L(2, "28C16A    DIP28", 8, H::M28C),
    L(2, "28C16      DIP24", 9, H::M28C),
    L(2, "XLS2816  DIP24", 10, H::M28C),
    L(2, "XLS2864", 11, H::M28C),
    L(2, "X2804", 12, H::M28C),
    L(2, "X2808", 13, H::M28C),
    G(1, "AT28Cxxx"),
    L(2, "AT28C16", 9, H::M28C),
    L(2, "AT28C17", 8, H::M28C),
    S(2),
    L(2, "AT28C64B    (64)", 101, H::AT28Cxxx),
    L(2, "AT28C256  (64)", 102, H::AT28Cxxx),
    L(2, "AT28C512  (128)", 103, H::AT28Cxxx, kDisabled),
    L(2, "AT28C010  (128)", 104, H::AT28Cxxx),
    L(2, "AT28C020  (256)", 105, H::AT28Cxxx),
    L(2, "AT28C040  (256)", 106, H::AT28Cxxx),
    L(2, "CAT28C64B", 101, H::AT28Cxxx),
    N(2, "CAT28C256"),
    L(2, "CAT28C512/513", 103, H::AT28Cxxx),
};

const MenuRow kMenuSram[] = {
    G(0, "SRAM"),
    L(1, "6116      2KB", 1, H::SRAM),
    L(1, "6264      8KB", 2, H::SRAM),
    L(1, "62256    32KB", 3, H::SRAM),
    L(1, "62512    64KB", 4, H::SRAM),
    L(1, "628128  128KB", 5, H::SRAM),
    N(1, "628512  512KB", 0, kDisabled),
    N(1, "684000  (512KB)", 0, kDisabled),
};

const MenuRow kMenuDs12xxTimerkeeper[] = {
    G(0, "DS12xx/TimerKeeper"),
    L(1, "DS1220  2KB", 1, H::DS12XX),
    L(1, "DS1225  8KB", 2, H::DS12XX),
    L(1, "DS1230  32KB", 3, H::DS12XX),
    L(1, "DS1245  128KB", 4, H::DS12XX),
    L(1, "DS1249  256KB", 5, H::DS12XX),
    N(1, "M48T513      512KB", 0, kDisabled),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> EepromMenus() {
  return {{"EEPROM", kMenuEeprom}, {"SRAM", kMenuSram}, {"DS12xx/TimerKeeper", kMenuDs12xxTimerkeeper}};
}

}  // namespace tilvar
