// The JEDEC flash chips: each chip's record, and the device menu's leaves
// that select them.
#include "chips/jedec/jedec_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;
using DT = DeviceType;

// The sector maps of the protection panels (starts; each sector ends where
// the next begins, the last at the chip's end).
constexpr uint32_t kMx001B[] = {0x00000, 0x02000, 0x03000, 0x04000, 0x06000, 0x08000, 0x10000};
constexpr uint32_t kMx001T[] = {0x00000, 0x10000, 0x18000, 0x1A000, 0x1C000, 0x1D000, 0x1E000};
// 16, 8, 8, 32 KiB, then 64 KiB sectors; the top-boot parts mirrored.
constexpr uint32_t kBoot002B[] = {0x00000, 0x04000, 0x06000, 0x08000, 0x10000, 0x20000, 0x30000};
constexpr uint32_t kBoot002T[] = {0x00000, 0x10000, 0x20000, 0x30000, 0x38000, 0x3A000, 0x3C000};
constexpr uint32_t kBoot004B[] = {0x00000, 0x04000, 0x06000, 0x08000, 0x10000, 0x20000,
                                  0x30000, 0x40000, 0x50000, 0x60000, 0x70000};
constexpr uint32_t kBoot004T[] = {0x00000, 0x10000, 0x20000, 0x30000, 0x40000, 0x50000,
                                  0x60000, 0x70000, 0x78000, 0x7A000, 0x7C000};
// Eight equal sectors of 16, 32 and 64 KiB.
constexpr uint32_t kEighths128K[] = {0x00000, 0x04000, 0x08000, 0x0C000, 0x10000, 0x14000, 0x18000, 0x1C000};
constexpr uint32_t kEighths256K[] = {0x00000, 0x08000, 0x10000, 0x18000, 0x20000, 0x28000, 0x30000, 0x38000};
constexpr uint32_t kEighths512K[] = {0x00000, 0x10000, 0x20000, 0x30000, 0x40000, 0x50000, 0x60000, 0x70000};

// DeviceType 4 and 27 (tWP 3, tWC 30) and 12 (tWP 2, tWC 20): the byte
// program with its read-back.
constexpr JedecChip Byte(DT type, std::string_view name, uint32_t size, int32_t picture, int32_t dip, ChipId id = {}) {
  const bool sst = type == DT::Jedec39SF;
  return {.chip = {.name = name,
                   .size = size,
                   .programPulse = sst ? 2_ticks : 3_ticks,
                   .writeCycle = sst ? 20_ticks : 30_ticks,
                   .id = id,
                   .package = picture,
                   .dipPattern = dip,
                   .virtualChip = name},
          .type = type};
}
constexpr JedecChip F29(std::string_view name, uint32_t size, int32_t picture, int32_t dip, ChipId id = {}) {
  return Byte(DT::Jedec29F, name, size, picture, dip, id);
}
constexpr JedecChip Sf39(std::string_view name, uint32_t size, int32_t picture, int32_t dip, ChipId id = {}) {
  return Byte(DT::Jedec39SF, name, size, picture, dip, id);
}
// The MXIC parts with their sector-protection panel (DeviceType 27).
constexpr JedecChip Mx(std::string_view name, uint32_t size, int32_t dip, int variant, std::span<const uint32_t> sectors,
                       uint16_t device) {
  JedecChip c = Byte(DT::JedecMxic, name, size, 32, dip, ChipId(0xC2, device));
  c.sectors = sectors;
  c.mxicVariant = variant;
  return c;
}
// The boot-block parts with a RESET/Vpp pin (DeviceType 23): tWP 6, tWC 40.
constexpr JedecChip Boot(std::string_view name, uint32_t size, int32_t picture, const char* adapter, int32_t dip,
                         ChipId id = {}, bool boot29F0x0 = false) {
  return {.chip = {.name = name,
                   .size = size,
                   .programPulse = 6_ticks,
                   .writeCycle = 40_ticks,
                   .id = id,
                   .package = picture,
                   .dipPattern = dip,
                   .adapter = adapter,
                   .virtualChip = name},
          .type = DT::JedecBootBlock,
          .boot29F0x0 = boot29F0x0};
}
constexpr JedecChip Dip32(std::string_view name, uint32_t size, ChipId id = {}) {
  return Boot(name, size, 32, "", 16, id);
}
constexpr JedecChip Tsop40(std::string_view name, uint32_t size, ChipId id = {}) {
  return Boot(name, size, 8748, "  TSOP40 ", 20, id);
}
constexpr JedecChip Psop44(std::string_view name, uint32_t size, ChipId id) {
  return Boot(name, size, 8749, "  TSOP40/PSOP44", 36, id, true);
}
constexpr JedecChip M29FB(std::string_view name, uint32_t size, int32_t dip, uint16_t device) {
  return Boot(name, size, 32, "", dip, ChipId(0x20, device), true);
}
// The 8/16-bit parts in byte mode in the 8-bit socket (DeviceType 15): the
// device code as the byte-mode read gives it.
constexpr JedecChip ByteMode(std::string_view name, uint32_t size, ChipId id = {}, bool statusRegister = false) {
  return {.chip = {.name = name,
                   .size = size,
                   .programPulse = 2_ticks,
                   .writeCycle = 30_ticks,
                   .id = id,
                   .package = 48,
                   .dipPattern = 20,
                   .virtualChip = name},
          .type = DT::WordFlashByteMode,
          .statusRegisterProgram = statusRegister};
}
// The same kind of parts in word mode behind the TSOP48 16-bit adapter
// (DeviceType 45): sized in words, the device code a word.
constexpr JedecChip WordMode(std::string_view name, uint32_t bytes, ChipId id) {
  return {.chip = {.name = name,
                   .size = bytes / 2,
                   .cells = CellLayout::Words16,
                   .programPulse = 2_ticks,
                   .writeCycle = 30_ticks,
                   .id = id,
                   .package = 8749,
                   .dipPattern = 14,
                   .adapter = "TSOP48 16bit Tryb ",
                   .virtualChip = name},
          .type = DT::WordFlashWordMode};
}
// The ST and EON parts of the sector-protection panel (DeviceType 42, 43).
constexpr JedecChip Unprotected(DT type, std::string_view name, uint32_t size, std::span<const uint32_t> sectors,
                                ChipId id = {}) {
  return {.chip = {.name = name, .size = size, .id = id, .package = 32, .dipPattern = 39, .virtualChip = name},
          .type = type,
          .sectors = sectors};
}

// Codes from the makers' sheets. Names that no one maker's part carries
// (29F010, 29F002, 29LV400 ...) have the codes of the part of that size the
// routines were proven on; the 29F64 to 29F256 have none (no sheet gives
// them a device code).
// clang-format off
constexpr JedecChip kChips[] = {
    F29("29F64", 0x2000, 28, 5),
    F29("29F128", 0x4000, 28, 5),
    F29("29F256", 0x8000, 28, 18),
    F29("29F512", 0x10000, 32, 7, ChipId(0xBF, 0x21)),
    F29("29F010", 0x20000, 32, 7, ChipId(0x01, 0x20)),
    F29("29F020", 0x40000, 32, 7, ChipId(0xBF, 0x25)),
    F29("29F040", 0x80000, 32, 19, ChipId(0x01, 0xA4)),
    F29("SST29VF512", 0x10000, 32, 7, ChipId(0xBF, 0x21)),
    F29("SST29VF010", 0x20000, 32, 7, ChipId(0xBF, 0x23)),
    F29("SST29VF020", 0x40000, 32, 7, ChipId(0xBF, 0x25)),
    F29("SST29VF040", 0x80000, 32, 19, ChipId(0xBF, 0x14)),
    M29FB("M29F512B", 0x10000, 7, 0x24),
    M29FB("M29F010B", 0x20000, 7, 0x20),
    M29FB("M29F040B", 0x80000, 19, 0xE2),
    Sf39("39SF/49F512", 0x10000, 28, 7, ChipId(0xBF, 0xB4)),
    Sf39("39SF/49F010", 0x20000, 32, 7, ChipId(0xBF, 0xB5)),
    Sf39("39SF/49F020", 0x40000, 32, 7, ChipId(0xBF, 0xB6)),
    Sf39("39SF/49F040", 0x80000, 32, 19, ChipId(0xBF, 0xB7)),
    Sf39("F29C31001", 0x20000, 32, 7, ChipId(0xBF, 0xB5)),
    Sf39("F29C31002", 0x40000, 32, 7, ChipId(0xBF, 0xB6)),
    Sf39("F29C31004", 0x80000, 32, 19, ChipId(0xBF, 0xB7)),
    Sf39("F29C51004T", 0x80000, 32, 19, ChipId(0x40, 0x03)),
    Sf39("SST39LF/VF512", 0x10000, 28, 7, ChipId(0xBF, 0xD4)),
    Sf39("SST39LF/VF010", 0x20000, 32, 7, ChipId(0xBF, 0xD5)),
    Sf39("SST39LF/VF020", 0x40000, 32, 7, ChipId(0xBF, 0xD6)),
    Sf39("SST39LF/VF040", 0x80000, 32, 19, ChipId(0xBF, 0xD7)),
    Mx("MX29F001B", 0x20000, 16, 0, kMx001B, 0x19),
    Mx("MX29F001T", 0x20000, 16, 1, kMx001T, 0x18),
    Mx("MX29F002B", 0x40000, 16, 2, kBoot002B, 0x34),
    Mx("MX29F002T", 0x40000, 16, 3, kBoot002T, 0xB0),
    Mx("MX29F004B", 0x80000, 19, 4, kBoot004B, 0x46),
    Mx("MX29F004T", 0x80000, 19, 5, kBoot004T, 0x45),
    Mx("MX29F040", 0x80000, 19, 6, kEighths512K, 0xA4),
    Dip32("29F001T", 0x20000, ChipId(0x1F, 0x05)),
    Dip32("AT49F001", 0x20000, ChipId(0x1F, 0x05)),
    Dip32("F29C51001T", 0x20000, ChipId(0x40, 0x01)),
    Dip32("AT49F001(N)T", 0x20000, ChipId(0x1F, 0x04)),
    Dip32("29F002", 0x40000, ChipId(0x1F, 0x07)),
    Dip32("AT49F002", 0x40000, ChipId(0x1F, 0x07)),
    Dip32("AE49F2008", 0x40000, ChipId(0x1F, 0x07)),
    Dip32("A29002T", 0x40000, ChipId(0x37, 0x8C)),
    Dip32("F29C51002T", 0x40000, ChipId(0x40, 0x02)),
    Dip32("29F002NT", 0x40000, ChipId(0x1F, 0x08)),
    Dip32("AT49F002(N)T", 0x40000, ChipId(0x1F, 0x08)),
    ByteMode("MX29F100", 0x20000, ChipId(0xC2, 0xD9)),
    ByteMode("Am29F200", 0x40000, ChipId(0x01, 0x51)),
    ByteMode("Am29F400", 0x80000, ChipId(0x01, 0xAB)),
    ByteMode("Am29F800", 0x100000, ChipId(0x01, 0x58)),
    ByteMode("Am29F160", 0x200000, ChipId(0x01, 0xD8)),
    ByteMode("Am29F320", 0x400000, ChipId(0x01, 0xF9)),
    ByteMode("MX29F1610", 0x200000, ChipId(0xC2, 0xF1), true),
    ByteMode("AT49F2048A", 0x40000, ChipId(0x1F, 0x82)),
    ByteMode("AT49F4096A", 0x80000, ChipId(0x1F, 0x92)),
    ByteMode("AT49F8192A", 0x100000, ChipId(0x1F, 0xA0)),
    ByteMode("AT49F8011", 0x100000, ChipId(0x1F, 0xCB)),
    ByteMode("29LV200", 0x40000, ChipId(0x01, 0xBF)),
    ByteMode("29LV400", 0x80000, ChipId(0x01, 0xBA)),
    ByteMode("29LV800", 0x100000, ChipId(0x01, 0x5B)),
    ByteMode("29LV160", 0x200000, ChipId(0x01, 0x49)),
    ByteMode("29LV320", 0x400000, ChipId(0x01, 0xF9)),
    Tsop40("AT49F008A", 0x100000, ChipId(0x1F, 0x22)),
    Tsop40("MBM29F004x", 0x80000, ChipId(0x04, 0x7B)),
    Tsop40("MBM29F008x", 0x100000, ChipId(0x04, 0xD5)),
    Tsop40("MBM29F016x", 0x200000, ChipId(0x04, 0xAD)),
    Tsop40("MBM29F032x", 0x400000, ChipId(0x04, 0xD4)),
    Tsop40("Am29F032", 0x400000, ChipId(0x01, 0x41)),
    Psop44("HY29F080", 0x100000, ChipId(0xAD, 0xD5)),
    Psop44("M29F080", 0x100000, ChipId(0x20, 0xF1)),
    Psop44("Am29F080", 0x100000, ChipId(0x01, 0xD5)),
    Psop44("AT49F080", 0x100000, ChipId(0x1F, 0x23)),
    Psop44("M29F016", 0x200000, ChipId(0x20, 0xAD)),
    Psop44("Am29F016", 0x200000, ChipId(0x01, 0xAD)),
    Psop44("M29F032", 0x400000, ChipId(0x20, 0xAC)),
    Psop44("Am29F032", 0x400000, ChipId(0x01, 0x41)),
    Unprotected(DT::JedecUnprotectedSt, "M29F010", 0x20000, kEighths128K, ChipId(0x20, 0x20)),
    Unprotected(DT::JedecUnprotectedSt, "M29F020", 0x40000, kEighths256K, ChipId(0x20, 0xD3)),
    Unprotected(DT::JedecUnprotectedSt, "M29F040", 0x80000, kEighths512K, ChipId(0x20, 0xE2)),
    Unprotected(DT::JedecUnprotectedEon, "EN29F040", 0x80000, kEighths512K, ChipId(0x1C, 0x04)),
    Unprotected(DT::JedecUnprotectedEon, "EN29F002B", 0x40000, kBoot002B, ChipId(0x1C, 0x97)),
    Unprotected(DT::JedecUnprotectedEon, "EN29F002T", 0x40000, kBoot002T, ChipId(0x1C, 0x92)),
    WordMode("MBM29LV400", 0x80000, ChipId(0x04, 0x22BA)),
    WordMode("MBM29LV800", 0x100000, ChipId(0x04, 0x225B)),
    WordMode("MBM29LV160", 0x200000, ChipId(0x04, 0x2249)),
    WordMode("SST39LF/VF100A", 0x20000, ChipId(0xBF, 0x2788)),
    WordMode("SST39LF/VF200A", 0x40000, ChipId(0xBF, 0x2789)),
    WordMode("SST39LF/VF400A", 0x80000, ChipId(0xBF, 0x2780)),
    WordMode("SST39LF/VF800A", 0x100000, ChipId(0xBF, 0x2781)),
    WordMode("SST39LF/VF160A", 0x200000, ChipId(0xBF, 0x2782)),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }
// Am29F032 sits in two adapters: the record of that picture.
constexpr const ChipRecord& Am29F032In(int32_t picture) {
  for (const JedecChip& c : kChips)
    if (c.chip.name == "Am29F032" && c.chip.package == picture) return c.chip;
  throw "no Am29F032 in that adapter";
}

// clang-format off
constexpr MenuRow kMenuFlash293949fxxx[] = {
    G(0, "Flash 29/39/49Fxxx"),
    G(1, "29Fxxx"),
    L(2, "29F64", 101, H::M29F, C("29F64")),
    L(2, "29F128", 102, H::M29F, C("29F128")),
    L(2, "29F256", 103, H::M29F, C("29F256"), kDisabled),
    L(2, "29F512", 104, H::M29F, C("29F512")),
    L(2, "29F010", 105, H::M29F, C("29F010")),
    L(2, "29F020", 106, H::M29F, C("29F020")),
    L(2, "29F040", 107, H::M29F, C("29F040")),
    L(2, "M29F512B", 410, H::AT49F00x, C("M29F512B")),
    L(2, "M29F010B", 411, H::AT49F00x, C("M29F010B")),
    L(2, "M29F040B", 413, H::AT49F00x, C("M29F040B")),
    G(1, "39/49Fxxx"),
    L(2, "39SF/49F512", 201, H::M29F, C("39SF/49F512")),
    L(2, "39SF/49F010", 202, H::M29F, C("39SF/49F010")),
    L(2, "39SF/49F020", 203, H::M29F, C("39SF/49F020")),
    L(2, "39SF/49F040", 204, H::M29F, C("39SF/49F040")),
    L(2, "SyncMOS F29C31001", 202, H::M29F, C("F29C31001")),
    L(2, "SyncMOS F29C31002", 203, H::M29F, C("F29C31002")),
    L(2, "SyncMOS F29C31004", 204, H::M29F, C("F29C31004")),
    G(1, "MXIC 29Fxxx"),
    L(2, "MX29F001 - B", 311, H::M29F, C("MX29F001B")),
    L(2, "MX29F001 - T", 312, H::M29F, C("MX29F001T")),
    L(2, "MX29F002 - B", 313, H::M29F, C("MX29F002B")),
    L(2, "MX29F002 - T", 314, H::M29F, C("MX29F002T")),
    L(2, "MX29F004 - B", 315, H::M29F, C("MX29F004B")),
    L(2, "MX29F004 - T", 316, H::M29F, C("MX29F004T")),
    L(2, "MX29F040", 304, H::M29F, C("MX29F040")),
    L(2, "MX29F1610", 201, H::Am29Fx00, C("MX29F1610")),
    G(1, "29/49F00x"),
    L(2, "29F001T", 101, H::AT49F00x, C("29F001T")),
    L(2, "AT49F001", 101, H::AT49F00x, C("AT49F001")),
    L(2, "SyncMOS F29C51001T", 101, H::AT49F00x, C("F29C51001T")),
    L(2, "AT49F001 (N)T", 102, H::AT49F00x, C("AT49F001(N)T")),
    L(2, "29F002", 103, H::AT49F00x, C("29F002")),
    L(2, "AT49F002", 103, H::AT49F00x, C("AT49F002")),
    L(2, "ASD         AE49F2008", 103, H::AT49F00x, C("AE49F2008")),
    L(2, "AMIC        29F002T", 103, H::AT49F00x, C("A29002T")),
    L(2, "SyncMOS F29C51002T", 103, H::AT49F00x, C("F29C51002T")),
    L(2, "29F002 NT", 104, H::AT49F00x, C("29F002NT")),
    L(2, "AT49F002 (N)T", 104, H::AT49F00x, C("AT49F002(N)T")),
    L(2, "SyncMOS F29C51004T", 204, H::M29F, C("F29C51004T")),
    G(1, "29Fx00    8/16bit"),
    L(2, "MX29F100", 101, H::Am29Fx00, C("MX29F100")),
    L(2, "Am29F200", 102, H::Am29Fx00, C("Am29F200")),
    L(2, "Am29F400", 103, H::Am29Fx00, C("Am29F400")),
    L(2, "Am29F800", 104, H::Am29Fx00, C("Am29F800")),
    L(2, "Am29F160", 105, H::Am29Fx00, C("Am29F160")),
    L(2, "Am29F320", 106, H::Am29Fx00, C("Am29F320")),
    G(1, "AT49Fxxxx 8/16Bit"),
    N(2, "AT49F1024", 0, kDisabled),
    N(2, "AT49F2048", 0, kDisabled),
    N(2, "AT49F4096", 0, kDisabled),
    L(2, "AT49F2048A", 102, H::Am29Fx00, C("AT49F2048A")),
    L(2, "AT49F4096A", 103, H::Am29Fx00, C("AT49F4096A")),
    L(2, "AT49F8192A", 104, H::Am29Fx00, C("AT49F8192A")),
    L(2, "AT49F8011", 104, H::Am29Fx00, C("AT49F8011")),
    G(1, "M29F0x0  TSOP40"),
    L(2, "AT49F008A", 204, H::AT49F00x, C("AT49F008A")),
    L(2, "MBM29F004x", 301, H::AT49F00x, C("MBM29F004x")),
    L(2, "MBM29F008x", 302, H::AT49F00x, C("MBM29F008x")),
    L(2, "MBM29F016x", 303, H::AT49F00x, C("MBM29F016x")),
    L(2, "MBM29F032x", 304, H::AT49F00x, C("MBM29F032x")),
    L(2, "Am29F032  (32Mb)", 304, H::AT49F00x, Am29F032In(8748)),
    L(2, "HY29F080", 401, H::AT49F00x, C("HY29F080")),
    L(2, "M29F080", 401, H::AT49F00x, C("M29F080")),
    L(2, "Am29F080", 401, H::AT49F00x, C("Am29F080")),
    L(2, "AT49F080", 401, H::AT49F00x, C("AT49F080")),
    L(2, "M29F016", 402, H::AT49F00x, C("M29F016")),
    L(2, "Am29F016", 402, H::AT49F00x, C("Am29F016")),
    L(2, "M29F032", 403, H::AT49F00x, C("M29F032")),
    L(2, "Am29F032", 403, H::AT49F00x, Am29F032In(8749)),
};

constexpr MenuRow kMenuBezZabezpieczenia29f0x0[] = {
    G(0, TN("Bez zabezpieczenia 29F0x0"), kHidden),
    G(1, "ST "),
    L(2, "M29F010", 102, H::EN29F002T, C("M29F010")),
    L(2, "M29F020", 103, H::EN29F002T, C("M29F020")),
    L(2, "M29F040", 104, H::EN29F002T, C("M29F040")),
    G(1, "EON"),
    L(2, "EN29F040", 201, H::EN29F002T, C("EN29F040")),
    L(2, "EN29F002B", 202, H::EN29F002T, C("EN29F002B")),
    L(2, "EN29F002T", 203, H::EN29F002T, C("EN29F002T")),
    N(0, TN("Bez zabezpieczenia 29F00x "), 0, kHidden),
    N(0, "Protect 29F00x ", 0, kHidden),
    S(0),
    N(0, TN("--- Programowane szeregowo ---")),
};

constexpr MenuRow kMenuFlash16BitLv29fx00[] = {
    G(1, "29Fx00"),
    L(2, "MBM29LV400", 103, H::MBM29LV160, C("MBM29LV400")),
    L(2, "MBM29LV800", 104, H::MBM29LV160, C("MBM29LV800")),
    L(2, "MBM29LV160", 105, H::MBM29LV160, C("MBM29LV160")),
    G(1, "SST39LF/VFx00"),
    L(2, "39LF/VF100A", 201, H::MBM29LV160, C("SST39LF/VF100A")),
    L(2, "39LF/VF200A", 202, H::MBM29LV160, C("SST39LF/VF200A")),
    L(2, "39LF/VF400A", 203, H::MBM29LV160, C("SST39LF/VF400A")),
    L(2, "39LF/VF800A", 204, H::MBM29LV160, C("SST39LF/VF800A")),
    L(2, "39LF/VF160A", 205, H::MBM29LV160, C("SST39LF/VF160A")),
};

constexpr MenuRow kMenu29vf39lfVf49lfxxx[] = {
    G(0, "29VF/39LF/VF/49LFxxx"),
    G(1, "29/39LV0x0 "),
    L(2, "SST29VF512", 104, H::M29F, C("SST29VF512")),
    L(2, "SST29VF010", 105, H::M29F, C("SST29VF010")),
    L(2, "SST29VF020", 106, H::M29F, C("SST29VF020")),
    L(2, "SST29VF040", 107, H::M29F, C("SST29VF040")),
    L(2, "SST39LF/VF512", 201, H::M29F, C("SST39LF/VF512")),
    L(2, "SST39LF/VF010", 202, H::M29F, C("SST39LF/VF010")),
    L(2, "SST29LF/VF020", 203, H::M29F, C("SST39LF/VF020")),
    L(2, "SST39LF/VF040", 204, H::M29F, C("SST39LF/VF040")),
    G(1, "29LVx00  ( 8/16bit )"),
    L(2, "29LV200", 301, H::Am29Fx00, C("29LV200")),
    L(2, "29LV400", 302, H::Am29Fx00, C("29LV400")),
    L(2, "29LV800", 303, H::Am29Fx00, C("29LV800")),
    L(2, "29LV160", 304, H::Am29Fx00, C("29LV160")),
    L(2, "29LV320", 305, H::Am29Fx00, C("29LV320")),
};

// clang-format on

}  // namespace

const JedecChip* JedecRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> JedecMenus() {
  return {{"Flash 29/39/49Fxxx", kMenuFlash293949fxxx}, {"Bez zabezpieczenia 29F0x0", kMenuBezZabezpieczenia29f0x0}, {"Flash 16 bit (LV)/29Fx00", kMenuFlash16BitLv29fx00}, {"29VF/39LF/VF/49LFxxx", kMenu29vf39lfVf49lfxxx}};
}

}  // namespace tilvar
