// The Intel 16-bit boot-block flash chips: each chip's record, and the device
// menu's leaves that select them.
#include "chips/boot16/boot16_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part: tWP 3 and tWC 20 ticks, the TSOP48 position, switch pattern 14.
// A B3 part is laid out like the C3 part of its size and boot end, without
// the locking. On the TSOP48 adapter the register bits are word address
// bits: as many as the chip's words need.
constexpr Boot16Chip Part(std::string_view name, uint32_t words, uint8_t addressBits, uint16_t device, int geometry,
                          bool c3) {
  return {.chip = {.name = name,
                   .size = words,
                   .cells = CellLayout::Words16,
                   .addressBits = addressBits,
                   .programPulse = 3_ticks,
                   .writeCycle = 20_ticks,
                   .id = {0x0089, device},
                   .package = 8749,
                   .dipPattern = 14,
                   .adapter = TN("TSOP48 16bit Tryb "),
                   .virtualChip = name},
          .type = DeviceType::Intel16,
          .blockGeometry = geometry,
          .blockLock = c3};
}

// The 28F800C3-B on the modified 16-bit EPROM adapter, which counts bytes:
// register bit 0 names the lane, bits 1-19 are A0-A18, bit 20 the lane
// select.
constexpr Boot16Chip OnEpromAdapter(std::string_view name, const Boot16Chip& part) {
  Boot16Chip c = part;
  c.chip.name = name;
  c.chip.virtualChip = name;
  c.chip.addressBits = 21;
  c.chip.adapter = TN("AD16bit modify for Flash");
  c.type = DeviceType::Intel16EpromAdapter;
  return c;
}

constexpr bool kB3 = false, kC3 = true;

// Also on the modified EPROM adapter.
constexpr Boot16Chip k28F800C3B = Part("28F800C3-B", 0x80000, 19, 0x88C1, 1, kC3);

// clang-format off
constexpr Boot16Chip kParts[] = {
    Part("28F400B3-T", 0x40000, 18, 0x8894, 7, kB3),
    Part("28F400B3-B", 0x40000, 18, 0x8895, 8, kB3),
    Part("28F800B3-T", 0x80000, 19, 0x8892, 0, kB3),
    Part("28F800B3-B", 0x80000, 19, 0x8893, 1, kB3),
    Part("28F160B3-T", 0x100000, 20, 0x8890, 2, kB3),
    Part("28F160B3-B", 0x100000, 20, 0x8891, 3, kB3),
    Part("28F800C3-T", 0x80000, 19, 0x88C0, 0, kC3),
    k28F800C3B,
    Part("28F160C3-T", 0x100000, 20, 0x88C2, 2, kC3),
    Part("28F160C3-B", 0x100000, 20, 0x88C3, 3, kC3),
    Part("28F320C3-T", 0x200000, 21, 0x88C4, 9, kC3),
    Part("28F320C3-B", 0x200000, 21, 0x88C5, 10, kC3),
};
// clang-format on

constexpr Boot16Chip kOnEpromAdapter[] = {
    OnEpromAdapter("i28F800C3B", k28F800C3B),
};

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kParts, name); }

// clang-format off
constexpr MenuRow kMenuFlash16BitLvIntel28fx00[] = {
    G(1, "INTEL 28Fx00"),
    L(2, "28F400 B3T", 101, H::N28F4001, C("28F400B3-T")),
    L(2, "28F400 B3B", 102, H::N28F4001, C("28F400B3-B")),
    L(2, "28F800 B3T", 104, H::N28F4001, C("28F800B3-T")),
    L(2, "28F800 B3B", 105, H::N28F4001, C("28F800B3-B")),
    L(2, "28F160 B3T", 106, H::N28F4001, C("28F160B3-T")),
    L(2, "28F160 B3B", 107, H::N28F4001, C("28F160B3-B")),
    L(2, "28F800 C3T", 201, H::N28F4001, C("28F800C3-T")),
    L(2, "28F800 C3B", 202, H::N28F4001, C("28F800C3-B")),
    L(2, "28F160 C3T", 203, H::N28F4001, C("28F160C3-T")),
    L(2, "28F160 C3B", 204, H::N28F4001, C("28F160C3-B")),
    L(2, "28F320 C3T", 205, H::N28F4001, C("28F320C3-T")),
    L(2, "28F320 C3B", 206, H::N28F4001, C("28F320C3-B")),
    G(1, "Adapter EPROM 16bit", kHidden | kDisabled),
    L(2, "i28F800C3B", 202, H::i28F800C3B, kOnEpromAdapter[0].chip),
    // The six leaves of this hidden group are inert; their captions name the
    // parts the group was meant for.
};
// clang-format on

}  // namespace

const Boot16Chip* Boot16Record(const ChipRecord* r) {
  if (const Boot16Chip* c = RecordIn(kParts, r)) return c;
  return RecordIn(kOnEpromAdapter, r);
}

std::vector<MenuFragment> Boot16Menus() {
  return {{"Flash 16 bit (LV)/INTEL 28Fx00", kMenuFlash16BitLvIntel28fx00}};
}

}  // namespace tilvar
