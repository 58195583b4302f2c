// The CAT64LC EEPROMs: each chip's record, and the device menu's leaves that
// select them.
#include "chips/cat64lc/cat64lc_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part: 16-bit words sent low byte first into the buffer, the 8-pin
// position (picture 93), switch pattern 0; tWC 7000 ticks (the wait after
// each word and after write disable) and tWP 10.
constexpr Cat64lcChip Part(std::string_view name, uint32_t words, uint8_t addressBits) {
  return {.chip = {.name = name,
                   .size = words,
                   .cells = CellLayout::Words16,
                   .addressBits = addressBits,
                   .programPulse = 10_ticks,
                   .writeCycle = 7000_ticks,
                   .package = 93,
                   .virtualChip = name}};
}

// clang-format off
constexpr Cat64lcChip kChips[] = {
    Part("CAT64LC10", 64, 6),
    Part("CAT64LC20", 128, 7),
    Part("CAT64LC40", 256, 8),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuSpiCat64lcxx16bit[] = {
    G(1, "CAT64LCxx  (16bit)"),
    L(2, "CAT64LC10", 101, H::CAT64LC10, C("CAT64LC10")),
    L(2, "CAT64LC20", 102, H::CAT64LC10, C("CAT64LC20")),
    L(2, "CAT64LC40", 103, H::CAT64LC10, C("CAT64LC40")),
    S(0),
    N(0, TN(" Wymagany adapter 3.3V")),
};
// clang-format on

}  // namespace

const Cat64lcChip* Cat64lcRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> Cat64lcMenus() { return {{"SPI/CAT64LCxx  (16bit)", kMenuSpiCat64lcxx16bit}}; }

}  // namespace tilvar
