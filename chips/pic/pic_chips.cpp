// The PIC microcontrollers: the device menu's leaves that select them.
#include <vector>

#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// clang-format off
const MenuRow kMenuMikroprocesorPic[] = {
    G(0, "Mikroprocesor PIC"),
    G(1, "PIC 16x84"),
    L(2, "PIC 16C84", 301, H::M12C, kDisabled),
    L(2, "PIC 16F84", 302, H::M12C),
    L(2, "PIC 16F84A  (P 5mS)", 303, H::M12C),
    L(2, "PIC 16F83", 304, H::M12C, kDisabled),
    G(1, "PIC 16F62x"),
    L(2, "PIC 16F627", 401, H::M12C),
    L(2, "PIC 16F628", 402, H::M12C),
    L(2, "PIC 16F627A", 403, H::M12C),
    L(2, "PIC 16F628A", 404, H::M12C),
    L(2, "PIC 16F818", 411, H::M12C),
    L(2, "PIC 16F819", 412, H::M12C),
    G(1, "PIC 16F87x   ( ICSP )"),
    L(2, "PIC16F870", 501, H::M12C),
    L(2, "PIC16F871", 501, H::M12C),
    L(2, "PIC16F872", 501, H::M12C),
    L(2, "PIC 16F873", 502, H::M12C),
    L(2, "PIC 16F874", 502, H::M12C),
    L(2, "PIC 16F876", 503, H::M12C),
    L(2, "PIC 16F877", 503, H::M12C),
    L(2, "PIC 16F873A", 512, H::M12C),
    L(2, "PIC 16F874A", 512, H::M12C),
    L(2, "PIC 16F876A", 513, H::M12C),
    L(2, "PIC 16F877A", 513, H::M12C),
    G(1, "PIC 12F6xx"),
    L(2, "PIC12F629", 601, H::M12C),
    L(2, "PIC12F675", 601, H::M12C),
    L(2, "PIC16F630", 610, H::M12C),
    L(2, "PIC16F676", 610, H::M12C),
    G(1, "PIC 18Fxxx   ( ICSP ) ", kDisabled),
    L(2, "PIC18F242", 0, H::PIC18F),
    N(2, "PIC18F248"),
    N(2, "PIC18F252"),
    N(2, "PIC18F258"),
    N(2, "PIC18F442"),
    N(2, "PIC18F448"),
    N(2, "PIC18F452"),
    N(2, "PIC18F458"),
    S(1),
    G(1, "PIC 12Cx5xx"),
    L(2, "12C508/A  (OTP)", 101, H::M12C),
    L(2, "12CE518     (OTP)", 101, H::M12C),
    L(2, "12C509/A  (OTP)", 102, H::M12C),
    L(2, "12CE519     (OTP)", 102, H::M12C),
    L(2, "12C508JW", 103, H::M12C),
    L(2, "12C509JW ", 104, H::M12C),
    G(1, "PIC 16Cxxxx"),
    L(2, "PIC16C505       (OTP)", 121, H::M12C),
    L(2, "PIC16C620/A", 201, H::M12C),
    L(2, "PIC16C621/A", 202, H::M12C),
    L(2, "PIC16C622/A", 203, H::M12C),
    L(2, "PIC16CE623 ", 204, H::M12C),
    L(2, "PIC16CE624", 205, H::M12C),
    L(2, "PIC16CE625", 206, H::M12C),
    L(2, "PIC12C671     (0x3FE)", 231, H::M12C, kDisabled),
    L(2, "PIC12CE673  (0x3FE)", 231, H::M12C, kDisabled),
    L(2, "PIC12C672    (0X7FE)", 232, H::M12C, kDisabled),
    L(2, "PIC12CE674  (0x7FE)", 232, H::M12C, kDisabled),
    G(1, "PIC 16C71x"),
    L(2, "PIC 16C710", 207, H::M12C),
    L(2, "PIC 16C711", 208, H::M12C),
    G(1, "PIC 16Cxxx", kDisabled),
    N(2, "PIC 16C62"),
    L(2, "PIC 16C62A/62B", 210, H::M12C),
    N(2, "PIC 16C64"),
    L(2, "PIC 16C64A", 210, H::M12C),
    L(2, "PIC 16C72/72A", 210, H::M12C),
    N(2, "PIC 16C65 "),
    L(2, "PIC 16C63/63A", 211, H::M12C),
    L(2, "PIC 16C65A/65B", 211, H::M12C),
    N(2, "PIC 16C73"),
    L(2, "PIC 16C73A/73B", 211, H::M12C),
    N(2, "PIC 16C74"),
    L(2, "PIC 16C74A/74B", 211, H::M12C),
    L(2, "PIC 16C66", 212, H::M12C),
    L(2, "PIC 16C67", 212, H::M12C),
    L(2, "PIC 16C76", 212, H::M12C),
    L(2, "PIC 16C77", 212, H::M12C),
};

// clang-format on

}  // namespace

std::vector<MenuFragment> PicMenus() {
  return {{"Mikroprocesor PIC", kMenuMikroprocesorPic}};
}

}  // namespace tilvar
