// The Microwire EEPROMs: each chip's record, and the device menu's leaves
// that select them.
#include "chips/microwire/microwire_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part: the 8-pin position (picture 93), switch pattern 0. The routines
// wait the write cycle out themselves, so tWP and tWC stay at the selection's
// reset values. size counts the chip's words: bytes in the 8-bit
// organisation, 16-bit words in the other.
constexpr MicrowireChip Part(std::string_view name, CellLayout cells, uint32_t size, uint8_t addressBits) {
  return {.chip = {.name = name,
                   .size = size,
                   .cells = cells,
                   .addressBits = addressBits,
                   .programPulse = 1_ticks,
                   .writeCycle = 10_ticks,
                   .package = 93,
                   .virtualChip = name}};
}
constexpr MicrowireChip X8(std::string_view name, uint32_t bytes, uint8_t addressBits) {
  return Part(name, CellLayout::Bytes, bytes, addressBits);
}
constexpr MicrowireChip X16(std::string_view name, uint32_t bytes, uint8_t addressBits) {
  return Part(name, CellLayout::Words16HighFirst, bytes / 2, addressBits);
}

// The 93Cxx sit in the menu in both organisations (the ORG pin's), so their
// names carry it.
// clang-format off
constexpr MicrowireChip kChips[] = {
    X8("93C06 x8", 32, 7),
    X8("93C46 x8", 128, 7),
    X8("93LC46 x8", 128, 7),
    X8("93C56 x8", 256, 9),
    X8("93C57 x8", 256, 8),
    X8("93C66 x8", 512, 9),
    X8("93C76 x8", 1024, 11),
    X8("93C86 x8", 2048, 11),
    X16("93C06A x16", 32, 6),
    X16("93C46A x16", 128, 6),
    X16("93C56 x16", 256, 8),
    X16("93C66 x16", 512, 8),
    X16("93C76 x16", 1024, 10),
    X16("93C86 x16", 2048, 10),
    X8("AT59C11", 128, 9),
    X8("AT59C22", 256, 10),
    X8("AT59C13", 512, 11),
    X8("CAT35C102", 256, 8),
    X8("CAT35C104", 512, 9),
    X8("CAT35C108", 1024, 11),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuMicrowire[] = {
    G(0, "Microwire"),
    G(1, "93Cxx"),
    G(2, " 8  BIT"),
    L(3, "93C06 (8bit)", 1, H::M93C, C("93C06 x8")),
    L(3, "93C46 (8bit)", 2, H::M93C, C("93C46 x8")),
    L(3, "93LC46 (8bit)", 3, H::M93C, C("93LC46 x8")),
    L(3, "93C56 (8bit)", 4, H::M93C, C("93C56 x8")),
    L(3, "93C57 (8bit)", 5, H::M93C, C("93C57 x8")),
    L(3, "93C66 (8bit)", 6, H::M93C, C("93C66 x8")),
    L(3, "93C76 (8bit)", 7, H::M93C, C("93C76 x8")),
    L(3, "93C86 (8bit)", 8, H::M93C, C("93C86 x8")),
    G(2, " 16 BIT"),
    L(3, "93C06A (16bit)", 9, H::M93C, C("93C06A x16")),
    L(3, "93C46A (16bit)", 10, H::M93C, C("93C46A x16")),
    L(3, "93C66 (16bit)", 12, H::M93C, C("93C66 x16")),
    L(3, "93C56 (16bit)", 11, H::M93C, C("93C56 x16")),
    L(3, "93C76 (16bit)", 13, H::M93C, C("93C76 x16")),
    L(3, "93C86 (16bit)", 14, H::M93C, C("93C86 x16")),
    G(1, "AT59Cxx  (8bit)"),
    L(2, "AT59C11", 201, H::M93C, C("AT59C11")),
    L(2, "AT59C22", 202, H::M93C, C("AT59C22")),
    L(2, "AT59C13", 203, H::M93C, C("AT59C13")),
    G(1, "CAT35Cxx", kDisabled),
    L(2, "CAT35C102", 301, H::M93C, C("CAT35C102")),
    L(2, "CAT35C104", 302, H::M93C, C("CAT35C104")),
    L(2, "CAT35C108", 303, H::M93C, C("CAT35C108")),
    G(1, "TC89C10x", kDisabled),
    N(2, "TC89C101"),
    N(2, "TC89C102"),
    G(1, "M6M80x1", kDisabled),
    N(2, "M6M8011AP"),
    N(2, "M6M8021P"),
};
// clang-format on

}  // namespace

const MicrowireChip* MicrowireRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> MicrowireMenus() { return {{"Microwire", kMenuMicrowire}}; }

}  // namespace tilvar
