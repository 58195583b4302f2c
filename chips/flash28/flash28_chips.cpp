// The 12 V and Intel flash chips: each chip's record, and the device menu's
// leaves that select them.
#include "chips/flash28/flash28_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using H = Handler;

// What every record of this family fills; its virtual chip goes by its name.
constexpr ChipRecord Chip(std::string_view name, uint32_t size, Ticks twp, Ticks twc, ChipId id, int32_t package,
                          int32_t dip, const char* adapter = "") {
  return {.name = name,
          .size = size,
          .programPulse = twp,
          .writeCycle = twc,
          .id = id,
          .package = package,
          .dipPattern = dip,
          .adapter = adapter,
          .virtualChip = name};
}

// The 28F parts with the quick-pulse algorithms (tWP 10, tWC 30 ticks); the
// Am28FxxxA run their own embedded ones.
constexpr Flash28Chip M28F(std::string_view name, uint32_t size, int32_t package, int32_t dip, ChipId id,
                           bool embedded = false) {
  return {.chip = Chip(name, size, 10_ticks, 30_ticks, id, package, dip),
          .type = DeviceType::Flash28F,
          .embedded = embedded};
}

// The MX28F with their automatic program and erase (the program takes no ID).
constexpr Flash28Chip Mx28F(std::string_view name, uint32_t size, ChipId id) {
  return {.chip = Chip(name, size, 10_ticks, 30_ticks, id, 32, 7), .type = DeviceType::Mx28F};
}

// The 5 V parts with software data protection: the SST erases the chip, the
// Sanyo one sector by sector, with its own slower write cycle.
constexpr Flash28Chip Sst28(std::string_view name, DeviceType type, Ticks twp, Ticks twc, ChipId id) {
  return {.chip = Chip(name, 0x80000, twp, twc, id, 32, 19), .type = type};
}

constexpr const char* kTsopAdapter = TN(" TSOP40 lub PSOP44 ");
constexpr const char* kJumperNotice =
    TN("Układ 28F001BX-x\n\nZałóż dodatkową zworę JP1\nZwora ta połączy DIP1 z DIP30\ngłównej podstawki układu "
       "scalonego\n\n(Zwora oznaczona kolorem czerwonym)  ");

// The Intel write-state-machine parts (tWP 3, tWC 20 ticks). The x8/x16
// parts count words in their ID space: in byte mode the device code sits at
// byte address 2.
constexpr Flash28Chip Intel(std::string_view name, uint32_t size, IntelBlocks blocks, ChipId id, bool x16,
                            int32_t package = 48, const char* adapter = kTsopAdapter) {
  return {.chip = Chip(name, size, 3_ticks, 20_ticks, id, package, 20, adapter),
          .type = DeviceType::IntelFlash,
          .blocks = blocks,
          .deviceCodeAt = static_cast<uint8_t>(x16 ? 2 : 1)};
}

// The 28F001BX in its own 32-pin position, its /PWD pin reached through JP1.
constexpr Flash28Chip Bx001(std::string_view name, IntelBlocks blocks, ChipId id) {
  Flash28Chip c = Intel(name, 0x20000, blocks, id, false, 28001);
  c.chip.dipPattern = 30;
  c.chip.notice = kJumperNotice;
  c.jumper = true;
  return c;
}

using B = IntelBlocks;
constexpr bool kX16 = true, kX8 = false;

// clang-format off
constexpr Flash28Chip kChips[] = {
    M28F("28F64", 0x2000, 28, 5, {0x89, 0xBA}),
    M28F("28F128", 0x4000, 28, 5, {0x89, 0xBB}),
    M28F("28F256", 0x8000, 32, 7, {0x89, 0xB9}),
    M28F("28F512", 0x10000, 32, 7, {0x89, 0xB8}),
    M28F("28F010", 0x20000, 32, 7, {0x89, 0xB4}),
    M28F("28F020", 0x40000, 32, 7, {0x89, 0xBD}),
    M28F("28F040", 0x80000, 32, 12, {0x89, 0xBE}),
    M28F("Am28F256A", 0x8000, 32, 7, {0x01, 0x2F}, true),
    M28F("Am28F512A", 0x10000, 32, 7, {0x01, 0xAE}, true),
    M28F("Am28F010A", 0x20000, 32, 7, {0x01, 0xA2}, true),
    Bx001("28F001", B::Bx001Top, {0x89, 0x94}),
    Sst28("SST28SF040A", DeviceType::Sst28SF, 6_ticks, 40_ticks, {0xBF, 0x04}),
    Sst28("LE28F4001", DeviceType::Le28F, 7_ticks, 55_ticks, {0x62, 0x1A}),
    Mx28F("MX28F1000", 0x20000, {0xC2, 0x1A}),
    Mx28F("MX28F2000", 0x40000, {0xC2, 0x2A}),
    Bx001("i28F001BX-T", B::Bx001Top, {0x89, 0x94}),
    Bx001("i28F001BX-B", B::Bx001Bottom, {0x89, 0x95}),
    Intel("i28F004", 0x80000, B::Uniform64K, {0x89, 0xA7}, kX8, 8749),
    Intel("i28F008", 0x100000, B::Uniform64K, {0x89, 0xA2}, kX8, 8749),
    Intel("i28F016", 0x200000, B::Uniform64K, {0x89, 0xA0}, kX8, 8749),
    Intel("i28F002BC", 0x40000, B::BootTop, {0x89, 0x7C}, kX8, 8749, TN("i28F002BC DIP40 ")),
    Intel("LH28F004-B", 0x80000, B::ParamBottom, {0xB0, 0x5A}, kX8, 8749),
    Intel("LH28F004-T", 0x80000, B::ParamTop, {0xB0, 0x58}, kX8, 8749),
    Intel("LH28F008-B", 0x100000, B::ParamBottom, {0xB0, 0x4B}, kX8, 8749),
    Intel("LH28F008-T", 0x100000, B::ParamTop, {0xB0, 0x4A}, kX8, 8749),
    Intel("i28F200-T", 0x40000, B::BootTop, {0x89, 0x74}, kX16),
    Intel("i28F200-B", 0x40000, B::BootBottom, {0x89, 0x75}, kX16),
    Intel("i28F400-T", 0x80000, B::BootTop, {0x89, 0x70}, kX16),
    Intel("i28F400-B", 0x80000, B::BootBottom, {0x89, 0x71}, kX16),
    Intel("i28F800-T", 0x100000, B::BootTop, {0x89, 0x9C}, kX16),
    Intel("i28F800-B", 0x100000, B::BootBottom, {0x89, 0x9D}, kX16),
    Intel("i28F160-T", 0x200000, B::ParamTop, {0x89, 0x90}, kX16),
    Intel("i28F160-B", 0x200000, B::ParamBottom, {0x89, 0x91}, kX16),
    Intel("LH28F400-B", 0x80000, B::ParamBottom, {0xB0, 0x5A}, kX16),
    Intel("LH28F400-T", 0x80000, B::ParamTop, {0xB0, 0x58}, kX16),
    Intel("LH28F800-B", 0x100000, B::ParamBottom, {0xB0, 0x4B}, kX16),
    Intel("LH28F800-T", 0x100000, B::ParamTop, {0xB0, 0x4A}, kX16),
    Intel("LH28F160-B", 0x200000, B::ParamBottom, {0xB0, 0xE9}, kX16),
    Intel("LH28F160-T", 0x200000, B::ParamTop, {0xB0, 0xE8}, kX16),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuFlash28fxxx[] = {
    G(0, "Flash 28Fxxx"),
    G(1, "28Fxxx"),
    L(2, "28F64", 101, H::M28F, C("28F64")),
    L(2, "28F128", 102, H::M28F, C("28F128")),
    L(2, "28F256", 103, H::M28F, C("28F256")),
    L(2, "28F512", 104, H::M28F, C("28F512")),
    L(2, "28F010", 105, H::M28F, C("28F010")),
    L(2, "28F020", 106, H::M28F, C("28F020")),
    L(2, "28F040", 107, H::M28F, C("28F040")),
    S(2),
    L(2, "Am28F256A", 121, H::M28F, C("Am28F256A")),
    L(2, "Am28F512A", 122, H::M28F, C("Am28F512A")),
    L(2, "Am28F010A", 123, H::M28F, C("Am28F010A")),
    N(2, "Am28F020A"),
    L(2, "28F001", 201, H::i28Fx00, C("28F001")),
    G(1, "SST28xF0x0, 4001"),
    L(2, "SST28xF040A", 1, H::SST28xF040, C("SST28SF040A")),
    L(2, "LE28F4001", 10, H::SST28xF040, C("LE28F4001")),
    G(1, "MX28Fx000"),
    L(2, "MX28F1000", 101, H::MX28F, C("MX28F1000")),
    L(2, "MX28F2000", 102, H::MX28F, C("MX28F2000")),
    G(1, "28F00x    8bit"),
    L(2, "i28F001BX-T", 201, H::i28Fx00, C("i28F001BX-T")),
    L(2, "i28F001BX-B", 202, H::i28Fx00, C("i28F001BX-B")),
    L(2, "i28F004", 161, H::i28Fx00, C("i28F004")),
    L(2, "i28F008", 162, H::i28Fx00, C("i28F008")),
    L(2, "i28F016", 163, H::i28Fx00, C("i28F016")),
    L(2, "i28F002BC (DIP40)", 164, H::i28Fx00, C("i28F002BC")),
    L(2, "LH28F004 - B", 141, H::i28Fx00, C("LH28F004-B")),
    L(2, "LH28F004 - T", 142, H::i28Fx00, C("LH28F004-T")),
    L(2, "LH28F008 - B", 143, H::i28Fx00, C("LH28F008-B")),
    L(2, "LH28F008 - T", 144, H::i28Fx00, C("LH28F008-T")),
    G(1, "28Fx00    8/16bit"),
    L(2, "i28F200 - T", 101, H::i28Fx00, C("i28F200-T")),
    L(2, "i28F200 - B", 102, H::i28Fx00, C("i28F200-B")),
    L(2, "i28F400 - T", 103, H::i28Fx00, C("i28F400-T")),
    L(2, "i28F400 - B", 104, H::i28Fx00, C("i28F400-B")),
    L(2, "i28F800 - T", 105, H::i28Fx00, C("i28F800-T")),
    L(2, "i28F800 - B", 106, H::i28Fx00, C("i28F800-B")),
    L(2, "i28F160 - T", 107, H::i28Fx00, C("i28F160-T")),
    L(2, "i28F160 - B", 108, H::i28Fx00, C("i28F160-B")),
    L(2, "LH28F400 - B", 121, H::i28Fx00, C("LH28F400-B")),
    L(2, "LH28F400 - T", 122, H::i28Fx00, C("LH28F400-T")),
    L(2, "LH28F800 - B", 123, H::i28Fx00, C("LH28F800-B")),
    L(2, "LH28F800 - T", 124, H::i28Fx00, C("LH28F800-T")),
    L(2, "LH28F160 - B", 125, H::i28Fx00, C("LH28F160-B")),
    L(2, "LH28F160 - T", 126, H::i28Fx00, C("LH28F160-T")),
};
// clang-format on

}  // namespace

const Flash28Chip* Flash28Record(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> Flash28Menus() { return {{"Flash 28Fxxx", kMenuFlash28fxxx}}; }

}  // namespace tilvar
