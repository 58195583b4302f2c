// The MCS-48/41 microcontrollers: each chip's record, and the device menu's
// leaves that select them.
#include "chips/mcs48/mcs48_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part sits in the MCS-48 adapter: nine bits a shift (A8-A11 and the
// mode bit), tWP 55000 ticks (the 50 ms PROG pulse; the program run times its
// own) and tWC 20000; no electronic ID. The selection warns first of
// programs that disturb the port's timing.
constexpr ChipRecord Chip(std::string_view name, uint32_t size) {
  return {.name = name,
          .size = size,
          .addressBits = 8,
          .programPulse = 55000_ticks,
          .writeCycle = 20000_ticks,
          .package = 8749,
          .dipPattern = 31,
          .adapter = "  MCS-48  ",
          .notice = TN("Wyłącz programy które mogą zakłócić lub przerwać\nprawidłowe działanie funkcji programatora                "),
          .virtualChip = name};
}

// clang-format off
constexpr Mcs48Chip kChips[] = {
    {Chip("D8748H", 1024)}, {Chip("D8749H", 2048)}, {Chip("D8742H", 2048)},
    {Chip("P8748H", 1024)}, {Chip("P8749H", 2048)}, {Chip("P8741H", 1024)}, {Chip("P8742H", 2048)},
    {Chip("P8048AH", 1024), true}, {Chip("P8049AH", 2048), true}, {Chip("P8050AH", 4096), true},
    {Chip("P8041AH", 1024), true}, {Chip("P8042AH", 2048), true},
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuMcs4841[] = {
    G(0, "MCS-48/41"),
    G(1, "EPROM (Vea= 18V)"),
    L(2, "D8748H  Vpp= 21V", 101, H::D8748, C("D8748H")),
    L(2, "D8749H  Vpp= 21V", 102, H::D8748, C("D8749H")),
    N(2, "D8741H  Vpp= 21V"),
    L(2, "D8742H  Vpp= 21V", 102, H::D8748, C("D8742H")),
    G(1, "OTP      (Vea= 18V)"),
    L(2, "P8748H  Vpp= 21V", 101, H::D8748, C("P8748H")),
    L(2, "P8749H  Vpp= 21V", 102, H::D8748, C("P8749H")),
    L(2, "P8741H  Vpp= 21V", 101, H::D8748, C("P8741H")),
    L(2, "P8742H  Vpp= 21V", 102, H::D8748, C("P8742H")),
    G(1, "ROM     (Vea= 12V)"),
    L(2, "P8048AH  Vpp= 15V", 201, H::D8748, C("P8048AH")),
    L(2, "P8049AH  Vpp= 15V", 202, H::D8748, C("P8049AH")),
    L(2, "P8050AH  Vpp= 15V", 203, H::D8748, C("P8050AH")),
    L(2, "P8041AH  Vpp = 15V", 201, H::D8748, C("P8041AH")),
    L(2, "P8042AH  Vpp= 15V", 202, H::D8748, C("P8042AH")),
};
// clang-format on

}  // namespace

const Mcs48Chip* Mcs48Record(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> Mcs48Menus() { return {{"MCS-48/41", kMenuMcs4841}}; }

}  // namespace tilvar
