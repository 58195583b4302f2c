// The JEDEC flash chips: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuFlash293949fxxx[] = {
    G(0, "Flash 29/39/49Fxxx"),
    G(1, "29Fxxx"),
    L(2, "29F64", 101, H::M29F),
    L(2, "29F128", 102, H::M29F),
    L(2, "29F256", 103, H::M29F, kDisabled),
    L(2, "29F512", 104, H::M29F),
    L(2, "29F010", 105, H::M29F),
    L(2, "29F020", 106, H::M29F),
    L(2, "29F040", 107, H::M29F),
    L(2, "M29F512B", 410, H::AT49F00x),
    L(2, "M29F010B", 411, H::AT49F00x),
    L(2, "M29F040B", 413, H::AT49F00x),
    G(1, "39/49Fxxx"),
    L(2, "39SF/49F512", 201, H::M29F),
    L(2, "39SF/49F010", 202, H::M29F),
    L(2, "39SF/49F020", 203, H::M29F),
    L(2, "39SF/49F040", 204, H::M29F),
    L(2, "SyncMOS F29C31001", 202, H::M29F),
    L(2, "SyncMOS F29C31002", 203, H::M29F),
    L(2, "SyncMOS F29C31004", 204, H::M29F),
    G(1, "MXIC 29Fxxx"),
    L(2, "MX29F001 - B", 311, H::M29F),
    L(2, "MX29F001 - T", 312, H::M29F),
    L(2, "MX29F002 - B", 313, H::M29F),
    L(2, "MX29F002 - T", 314, H::M29F),
    L(2, "MX29F004 - B", 315, H::M29F),
    L(2, "MX29F004 - T", 316, H::M29F),
    L(2, "MX29F040", 304, H::M29F),
    L(2, "MX29F1610", 201, H::Am29Fx00),
    G(1, "29/49F00x"),
    L(2, "29F001T", 101, H::AT49F00x),
    L(2, "AT49F001", 101, H::AT49F00x),
    L(2, "SyncMOS F29C51001T", 101, H::AT49F00x),
    L(2, "AT49F001 (N)T", 102, H::AT49F00x),
    L(2, "29F002", 103, H::AT49F00x),
    L(2, "AT49F002", 103, H::AT49F00x),
    L(2, "ASD         AE49F2008", 103, H::AT49F00x),
    L(2, "AMIC        29F002T", 103, H::AT49F00x),
    L(2, "SyncMOS F29C51002T", 103, H::AT49F00x),
    L(2, "29F002 NT", 104, H::AT49F00x),
    L(2, "AT49F002 (N)T", 104, H::AT49F00x),
    L(2, "SyncMOS F29C51004T", 204, H::M29F),
    G(1, "29Fx00    8/16bit"),
    L(2, "MX29F100", 101, H::Am29Fx00),
    L(2, "Am29F200", 102, H::Am29Fx00),
    L(2, "Am29F400", 103, H::Am29Fx00),
    L(2, "Am29F800", 104, H::Am29Fx00),
    L(2, "Am29F160", 105, H::Am29Fx00),
    L(2, "Am29F320", 106, H::Am29Fx00),
    G(1, "AT49Fxxxx 8/16Bit"),
    N(2, "AT49F1024", 0, kDisabled),
    N(2, "AT49F2048", 0, kDisabled),
    N(2, "AT49F4096", 0, kDisabled),
    L(2, "AT49F2048A", 102, H::Am29Fx00),
    L(2, "AT49F4096A", 103, H::Am29Fx00),
    L(2, "AT49F8192A", 104, H::Am29Fx00),
    L(2, "AT49F8011", 104, H::Am29Fx00),
    G(1, "M29F0x0  TSOP40"),
    L(2, "AT49F008A", 204, H::AT49F00x),
    L(2, "MBM29F004x", 301, H::AT49F00x),
    L(2, "MBM29F008x", 302, H::AT49F00x),
    L(2, "MBM29F016x", 303, H::AT49F00x),
    L(2, "MBM29F032x", 304, H::AT49F00x),
    L(2, "Am29F032  (32Mb)", 304, H::AT49F00x),
    L(2, "HY29F080", 401, H::AT49F00x),
    L(2, "M29F080", 401, H::AT49F00x),
    L(2, "Am29F080", 401, H::AT49F00x),
    L(2, "AT49F080", 401, H::AT49F00x),
    L(2, "M29F016", 402, H::AT49F00x),
    L(2, "Am29F016", 402, H::AT49F00x),
    L(2, "M29F032", 403, H::AT49F00x),
    L(2, "Am29F032", 403, H::AT49F00x),
};

const MenuRow kMenuBezZabezpieczenia29f0x0[] = {
    G(0, TN("Bez zabezpieczenia 29F0x0"), kHidden),
    G(1, "ST "),
    L(2, "M29F010", 102, H::EN29F002T),
    L(2, "M29F020", 103, H::EN29F002T),
    L(2, "M29F040", 104, H::EN29F002T),
    G(1, "EON"),
    L(2, "EN29F040", 201, H::EN29F002T),
    L(2, "EN29F002B", 202, H::EN29F002T),
    L(2, "EN29F002T", 203, H::EN29F002T),
    N(0, TN("Bez zabezpieczenia 29F00x "), 0, kHidden),
    N(0, "Protect 29F00x ", 0, kHidden),
    S(0),
    N(0, TN("--- Programowane szeregowo ---")),
};

const MenuRow kMenuFlash16BitLv29fx00[] = {
    G(1, "29Fx00"),
    L(2, "MBM29LV400", 103, H::MBM29LV160),
    L(2, "MBM29LV800", 104, H::MBM29LV160),
    L(2, "MBM29LV160", 105, H::MBM29LV160),
    G(1, "SST39LF/VFx00"),
    L(2, "39LF/VF100A", 201, H::MBM29LV160),
    L(2, "39LF/VF200A", 202, H::MBM29LV160),
    L(2, "39LF/VF400A", 203, H::MBM29LV160),
    L(2, "39LF/VF800A", 204, H::MBM29LV160),
    L(2, "39LF/VF160A", 205, H::MBM29LV160),
};

const MenuRow kMenu29vf39lfVf49lfxxx[] = {
    G(0, "29VF/39LF/VF/49LFxxx"),
    G(1, "29/39LV0x0 "),
    L(2, "SST29VF512", 104, H::M29F),
    L(2, "SST29VF010", 105, H::M29F),
    L(2, "SST29VF020", 106, H::M29F),
    L(2, "SST29VF040", 107, H::M29F),
    L(2, "SST39LF/VF512", 201, H::M29F),
    L(2, "SST39LF/VF010", 202, H::M29F),
    L(2, "SST29LF/VF020", 203, H::M29F),
    L(2, "SST39LF/VF040", 204, H::M29F),
    G(1, "29LVx00  ( 8/16bit )"),
    L(2, "29LV200", 301, H::Am29Fx00),
    L(2, "29LV400", 302, H::Am29Fx00),
    L(2, "29LV800", 303, H::Am29Fx00),
    L(2, "29LV160", 304, H::Am29Fx00),
    L(2, "29LV320", 305, H::Am29Fx00),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> JedecMenus() {
  return {{"Flash 29/39/49Fxxx", kMenuFlash293949fxxx}, {"Bez zabezpieczenia 29F0x0", kMenuBezZabezpieczenia29f0x0}, {"Flash 16 bit (LV)/29Fx00", kMenuFlash16BitLv29fx00}, {"29VF/39LF/VF/49LFxxx", kMenu29vf39lfVf49lfxxx}};
}

}  // namespace tilvar
