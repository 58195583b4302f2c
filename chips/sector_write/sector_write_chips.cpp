// The sector-write flash chips: each chip's record, and the device menu's
// leaves that select them.
#include "chips/sector_write/sector_write_chips.h"

#include <vector>

#include "chips/sector_write/sector_write.h"
#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// tWP 2 and tWC 15000 ticks (the wait after each sector write) for every
// part; the socket picture of the 32-pin parts.
constexpr SectorWriteChip Part(DeviceType type, std::string_view name, uint32_t size, uint32_t sector, int32_t dip,
                               ChipId id, int32_t picture = 32, const char* notice = "") {
  return {.chip = {.name = name,
                   .size = size,
                   .page = sector,
                   .programPulse = 2_ticks,
                   .writeCycle = 15000_ticks,
                   .id = id,
                   .package = picture,
                   .dipPattern = dip,
                   .notice = notice,
                   .virtualChip = name},
          .type = type};
}
constexpr SectorWriteChip Atmel(std::string_view name, uint32_t size, uint32_t sector, int32_t dip, uint16_t maker,
                                uint16_t device) {
  return Part(DeviceType::SectorWrite, name, size, sector, dip, ChipId(maker, device));
}
constexpr SectorWriteChip Winbond(std::string_view name, uint32_t size, uint32_t sector, int32_t dip, uint16_t maker,
                                  uint16_t device) {
  return Part(DeviceType::SectorWriteWinbond, name, size, sector, dip, ChipId(maker, device));
}
// The disabled AT29LV group: its items choose the family and size nothing
// (no size, no sector, no virtual chip).
constexpr SectorWriteChip Unsized(std::string_view name) {
  return {.chip = {.name = name, .programPulse = 2_ticks, .writeCycle = 15000_ticks, .package = 32, .virtualChip = ""}};
}

// clang-format off
constexpr SectorWriteChip kChips[] = {
    // /WE reaches the AT29C256's pin 27 only through a wire on the board.
    Part(DeviceType::SectorWrite, "AT29C256", 0x8000, 64, 29, ChipId(0x1F, 0xDC), 29256, kAt29c256Jumper),
    Atmel("AT29C257", 0x8000, 64, 7, 0x1F, 0xDC),
    Atmel("AT29C512", 0x10000, 128, 7, 0x1F, 0x5D),
    Atmel("AT29C010A", 0x20000, 128, 7, 0x1F, 0xD5),
    Atmel("AT29C020", 0x40000, 256, 7, 0x1F, 0xDA),
    Atmel("AT29C040A", 0x80000, 256, 19, 0x1F, 0xA4),
    Atmel("AT29C040", 0x80000, 512, 19, 0x1F, 0x5B),
    // ASD's parts answer with Winbond's maker code.
    Atmel("AE29F1008", 0x20000, 128, 7, 0xDA, 0x1A),
    Atmel("AE29F2008", 0x40000, 128, 7, 0xDA, 0x2A),
    Winbond("W29EE512", 0x10000, 128, 7, 0xDA, 0xC8),
    Winbond("W29EE011", 0x20000, 128, 7, 0xDA, 0xC1),
    Winbond("SST29EE010", 0x20000, 128, 7, 0xBF, 0x07),
    Winbond("W29EE012", 0x20000, 128, 7, 0xDA, 0xC2),
    Winbond("W29C020", 0x40000, 128, 7, 0xDA, 0x45),
    Winbond("W29C040", 0x80000, 256, 19, 0xDA, 0x46),
    Unsized("AT29LV512"),
    Unsized("AT29LV010A"),
    Unsized("AT29BV010A"),
    Unsized("AT29LV020"),
    Unsized("AT29BV020"),
    Unsized("AT29LV040A"),
    Unsized("AT29BV040A"),
    Unsized("AT29LV040"),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuFlashAt29c29eexxx[] = {
    G(0, "Flash  AT29C/29EExxx"),
    L(1, "AT29C256      (64)", 102, H::AT29C, C("AT29C256")),
    L(1, "AT29C257      (64)", 103, H::AT29C, C("AT29C257")),
    L(1, "AT29C512      (128)", 104, H::AT29C, C("AT29C512")),
    L(1, "AT29C010      (128)", 105, H::AT29C, C("AT29C010A")),
    L(1, "AT29C020      (256)", 106, H::AT29C, C("AT29C020")),
    L(1, "AT29C040A    (256)", 107, H::AT29C, C("AT29C040A")),
    L(1, "AT29C040      (512)", 108, H::AT29C, C("AT29C040")),
    L(1, "ASD  AE29F1008  (128)", 105, H::AT29C, C("AE29F1008")),
    L(1, "ASD  AE29F2008  (128)", 109, H::AT29C, C("AE29F2008")),
    L(1, "W29EE512/C512   (128)", 201, H::AT29C, C("W29EE512")),
    L(1, "W29EE011/C010   (128)", 202, H::AT29C, C("W29EE011")),
    L(1, "SST PH29EE010   (128)", 202, H::AT29C, C("SST29EE010")),
    L(1, "W29EE012            (128)", 202, H::AT29C, C("W29EE012")),
    L(1, "W29C020              (128)", 203, H::AT29C, C("W29C020")),
    L(1, "W29C040/C042    (256)", 204, H::AT29C, C("W29C040")),
};

constexpr MenuRow kMenuAt29lvxxx[] = {
    G(0, "AT29LVxxx", kDisabled),
    N(1, "AT29LV256    (64)"),
    L(1, "AT29LV512    (128)", 1, H::AT29C, C("AT29LV512")),
    L(1, "AT29LV010A  (128)", 2, H::AT29C, C("AT29LV010A")),
    L(1, "AT29BV010A  (128)", 3, H::AT29C, C("AT29BV010A")),
    L(1, "AT29LV020    (256)", 4, H::AT29C, C("AT29LV020")),
    L(1, "AT29BV020    (256)", 5, H::AT29C, C("AT29BV020")),
    L(1, "AT29LV040A  (256)", 6, H::AT29C, C("AT29LV040A")),
    L(1, "AT29BV040A  (256)", 7, H::AT29C, C("AT29BV040A")),
    L(1, "AT29LV040    (512)", 8, H::AT29C, C("AT29LV040")),
    // clang-format on
};

// clang-format on

}  // namespace

const SectorWriteChip* SectorWriteRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> SectorWriteMenus() {
  return {{"Flash  AT29C/29EExxx", kMenuFlashAt29c29eexxx}, {"AT29LVxxx", kMenuAt29lvxxx}};
}

}  // namespace tilvar
