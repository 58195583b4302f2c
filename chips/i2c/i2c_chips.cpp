// The I2C EEPROMs: each chip's record, and the device menu's leaves that
// select them.
#include "chips/i2c/i2c_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part: the 8-pin position (picture 240), switch pattern 0. The routines
// time the write cycle themselves (acknowledge polling, or the X24C01's fixed
// wait), so tWP and tWC stay at the selection's reset values. page is the
// write page the page program sends (only the two-byte-address parts write
// pages); addressBytes the word-address bytes after the device byte (none on
// the X24C01, whose first byte is the address).
constexpr uint8_t WordAddressBytes(DeviceType type) {
  if (type == DeviceType::I2cTwoByteAddress) return 2;
  return type == DeviceType::I2c ? 1 : 0;
}

constexpr I2cChip Part(std::string_view name, DeviceType type, uint32_t size, uint32_t page, bool slowAck = false) {
  return {.chip = {.name = name,
                   .size = size,
                   .page = page,
                   .addressBytes = WordAddressBytes(type),
                   .programPulse = 1_ticks,
                   .writeCycle = 10_ticks,
                   .package = 240,
                   .virtualChip = name},
          .type = type,
          .slowAck = slowAck};
}

constexpr DeviceType kBlock = DeviceType::I2c;
constexpr DeviceType kTwoBytes = DeviceType::I2cTwoByteAddress;
constexpr DeviceType kX24 = DeviceType::I2cX24C01;

// clang-format off
constexpr I2cChip kChips[] = {
    Part("24C01A/B", kBlock, 128, 4),
    Part("24C02", kBlock, 256, 8),
    Part("24C04", kBlock, 512, 16),
    Part("24C08", kBlock, 1024, 16),
    Part("24C16", kBlock, 2048, 16),
    Part("24C32", kTwoBytes, 4096, 32),
    Part("24C65", kTwoBytes, 8192, 32),
    Part("24C128", kTwoBytes, 16384, 64),
    Part("24C256", kTwoBytes, 32768, 64),
    Part("24C512 (64)", kTwoBytes, 65536, 64),
    Part("24C512 (128)", kTwoBytes, 65536, 128),
    Part("85C72", kBlock, 128, 4),
    Part("85C82", kBlock, 256, 8),
    Part("85C92", kBlock, 512, 16),
    Part("SDE2526", kBlock, 256, 8, /*slowAck=*/true),
    Part("X24C01", kX24, 128, 4),
    Part("AT24C01", kX24, 128, 4),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuI2c[] = {
    G(0, "I2C"),
    G(1, "24Cxxx"),
    L(2, "24C01A/B", 201, H::M24C, C("24C01A/B")),
    L(2, "24C02", 202, H::M24C, C("24C02")),
    L(2, "24C04", 203, H::M24C, C("24C04")),
    L(2, "24C08", 204, H::M24C, C("24C08")),
    L(2, "24C16", 205, H::M24C, C("24C16")),
    S(2),
    L(2, "24C32     (32)", 301, H::M24C, C("24C32")),
    L(2, "24C65     (32)", 302, H::M24C, C("24C65")),
    L(2, "24C128    (64)", 303, H::M24C, C("24C128")),
    L(2, "24C256    (64)", 304, H::M24C, C("24C256")),
    L(2, "24C512    (64)", 305, H::M24C, C("24C512 (64)")),
    L(2, "24C512    (128)", 306, H::M24C, C("24C512 (128)")),
    N(2, "24C1024  (256)", 401, kDisabled),
    G(1, "85Cx2"),
    L(2, "85C72", 201, H::M24C, C("85C72")),
    L(2, "85C82", 202, H::M24C, C("85C82")),
    L(2, "85C92", 203, H::M24C, C("85C92")),
    L(1, "SDE2526", 221, H::M24C, C("SDE2526")),
    G(1, "X24C01 "),
    L(2, "X24C01", 101, H::M24C, C("X24C01")),
    L(2, "AT24C01", 101, H::M24C, C("AT24C01")),
    N(2, "CAT24C01B"),
};
// clang-format on

}  // namespace

const I2cChip* I2cRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> I2cMenus() { return {{"I2C", kMenuI2c}}; }

}  // namespace tilvar
