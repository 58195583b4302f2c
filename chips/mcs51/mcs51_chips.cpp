// The MCS-51 microcontrollers: each chip's record, and the device menu's
// leaves that select them.
#include "chips/mcs51/mcs51_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// The byte-write cycle of the flash parts lasts up to 2.0 ms; 2400 ticks
// (2.01 ms) keep the read-back after it, so a byte is written once.
constexpr Ticks kFlashWrite = 2400_ticks;

// A 40-pin part: the mode pins ride above A0-A14 in the shifted word, which
// is 18 bits wide, or 19 where A15 travels as bit 19. Its signature is the
// bytes at 0x30, 0x31, 0x32: maker, then (second << 8) | third.
constexpr ChipRecord Pin40(std::string_view name, uint32_t size, Ticks tWP, Ticks tWC, ChipId id, uint8_t bits = 18) {
  return {.name = name,
          .size = size,
          .addressBits = bits,
          .programPulse = tWP,
          .writeCycle = tWC,
          .id = id,
          .package = 51,
          .dipPattern = 13,
          .virtualChip = name};
}
// A 20-pin AT89Cx051: its own address counter, the adapter's bit order.
constexpr ChipRecord Pin20(std::string_view name, uint32_t size, ChipId id) {
  return {.name = name,
          .size = size,
          .addressBits = 18,
          .programPulse = 80_ticks,
          .writeCycle = kFlashWrite,
          .id = id,
          .package = 2051,
          .dipPattern = 14,
          .virtualChip = name};
}

// The signatures are the makers' (Atmel 0x1E, Philips 0x15, Intel 0x89, SST
// 0xBF, ISSI 0xD5) as the chip-name tables list them; a chip those tables do
// not name keeps the code its virtual chip has always answered.
// clang-format off
constexpr Mcs51Chip kChips[] = {
    {.chip = Pin40("AT89C51", 4096, 20_ticks, kFlashWrite, {0x1E, 0x51FF})},
    {.chip = Pin40("AT89C52", 8192, 20_ticks, kFlashWrite, {0x1E, 0x52FF})},
    {.chip = Pin40("AT89C55", 20480, 20_ticks, kFlashWrite, {0x1E, 0x55FF})},
    {.chip = Pin40("AT89S8252", 10240, 30_ticks, kFlashWrite, {0x1E, 0x72FF}), .at89S = true, .readLockBits = true},
    {.chip = Pin40("AT89S53", 12288, 30_ticks, kFlashWrite, {0x1E, 0x53FF}), .at89S = true, .readLockBits = true},
    // 6.5 V parts: a short pulse, a 150 ms erase cycle, the lock bits readable.
    {.chip = Pin40("AT89C55WD", 20480, 10_ticks, 100_ticks, {0x1E, 0x5506}), .lockPulse = 120_ticks,
     .erasePulse = 5_ticks, .readLockBits = true, .tripleErase = true},
    {.chip = Pin40("AT89C51RC", 32768, 5_ticks, 80_ticks, {0x1E, 0x5107}), .lockPulse = 120_ticks,
     .erasePulse = 3_ticks, .readLockBits = true, .tripleErase = true},
    {.chip = Pin40("IS89C52", 8192, 20_ticks, kFlashWrite, {0xD5, 0x51FF})},
    {.chip = Pin40("SST89C54", 20480, 110_ticks, kFlashWrite, {0xBF, 0xE4FF}, 19), .largePart = true},
    {.chip = Pin40("SST89C58", 32768, 110_ticks, kFlashWrite, {0xBF, 0xE1FF}, 19), .largePart = true},
    // EPROM/OTP parts: quick pulses, several a byte.
    {.chip = Pin40("i87C51", 4096, 110_ticks, kFlashWrite, {0x89, 0x57FF}), .pulses = 10},
    {.chip = Pin40("i87C52", 8192, 110_ticks, kFlashWrite, {0x89, 0x51FF}), .pulses = 10},
    {.chip = Pin40("i87C54", 16384, 110_ticks, kFlashWrite, {0x89, 0x58FF}), .pulses = 10},
    {.chip = Pin40("i87C58", 32768, 110_ticks, kFlashWrite, {0x89, 0x51FF}), .pulses = 10},
    {.chip = Pin40("P89C51RB2", 16384, 50_ticks, kFlashWrite, {0x15, 0xC2FF}, 19), .largePart = true},
    {.chip = Pin40("P89C51RC2", 32768, 50_ticks, kFlashWrite, {0x15, 0xC2FF}, 19), .largePart = true},
    {.chip = Pin40("P89C51RD2", 65536, 50_ticks, kFlashWrite, {0x15, 0xC2FF}, 19), .largePart = true},
    {.chip = Pin40("P87C51", 4096, 110_ticks, kFlashWrite, {0x15, 0x92FF}), .pulses = 25},
    {.chip = Pin40("P87C52", 8192, 110_ticks, kFlashWrite, {0x15, 0x97FF}), .pulses = 25},
    {.chip = Pin40("P87C524", 16384, 110_ticks, kFlashWrite, {0x15, 0x9DFF}), .pulses = 25},
    {.chip = Pin40("P87C528", 32768, 110_ticks, kFlashWrite, {0x15, 0x92FF}), .pulses = 25},
    {.chip = Pin40("i87C51FA", 4096, 110_ticks, kFlashWrite, {0x89, 0x50FF}), .pulses = 5},
    {.chip = Pin40("i87C51FB", 4096, 110_ticks, kFlashWrite, {0x89, 0x5FFF}), .pulses = 5},
    {.chip = Pin40("i87C51FC", 4096, 110_ticks, kFlashWrite, {0x15, 0x92FF}), .pulses = 5},
    {.chip = Pin20("AT89C1051", 1024, {0x1E, 0x11FF})},
    {.chip = Pin20("AT89C1051U", 1024, {0x1E, 0x12FF})},
    {.chip = Pin20("AT89C2051", 2048, {0x1E, 0x21FF})},
    {.chip = Pin20("AT89C4051", 4096, {0x1E, 0x41FF})},
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuMcs51[] = {
    G(0, "MCS-51"),
    G(1, "AT89C5x"),
    N(2, TN("Wybór automatyczny"), 0, kDisabled),
    L(2, "AT89C51       (4KB)", 2, H::muMCS51, C("AT89C51")),
    L(2, "AT89C52       (8KB)", 3, H::muMCS51, C("AT89C52")),
    L(2, "AT89C55       (20KB)", 4, H::muMCS51, C("AT89C55")),
    N(2, "AT89S51       (4KB)", 0, kDisabled),
    N(2, "AT89S52       (8KB)", 0, kDisabled),
    L(2, "AT82S8252   (8K+2K)", 5, H::muMCS51, C("AT89S8252")),
    L(2, "AT89S53       (12KB)", 6, H::muMCS51, C("AT89S53")),
    L(2, "AT89C55WD (20KB/6.5V)", 7, H::muMCS51, C("AT89C55WD")),
    L(2, "AT89C51RC  (32KB/6.5V)", 8, H::muMCS51, C("AT89C51RC")),
    L(2, "IS89C52        (8KB)", 3, H::muMCS51, C("IS89C52")),
    L(2, "SST89C54    (16KB)", 13, H::muMCS51, C("SST89C54")),
    L(2, "SST89C58     (32KB)", 14, H::muMCS51, C("SST89C58")),
    S(2),
    L(2, "i87x51   (4KB)", 9, H::muMCS51, C("i87C51")),
    L(2, "i87x52   (8KB)", 10, H::muMCS51, C("i87C52")),
    L(2, "i87x54   (16KB)", 11, H::muMCS51, C("i87C54")),
    L(2, "i87x58   (32KB)", 12, H::muMCS51, C("i87C58")),
    G(1, "AT80Cx051"),
    L(2, "AT89C1051", 2, H::AT89Cx051, C("AT89C1051")),
    L(2, "AT89C1051U", 2, H::AT89Cx051, C("AT89C1051U")),
    L(2, "AT89C2051", 3, H::AT89Cx051, C("AT89C2051")),
    L(2, "AT89C4051", 4, H::AT89Cx051, C("AT89C4051")),
    G(1, "P87C/89Cxxxx"),
    N(2, TN("Wybór automatyczny"), 0, kDisabled),
    L(2, "P89C51RB2   (16KB)", 101, H::muMCS51, C("P89C51RB2"), kDisabled),
    L(2, "P89C51RC2   (32KB)", 102, H::muMCS51, C("P89C51RC2"), kDisabled),
    L(2, "P89C51RD2   (64KB)", 103, H::muMCS51, C("P89C51RD2"), kDisabled),
    L(2, "P87C51          (4KB)", 151, H::muMCS51, C("P87C51")),
    L(2, "P87C52          (8KB)", 152, H::muMCS51, C("P87C52")),
    L(2, "P87C524        (16KB)", 153, H::muMCS51, C("P87C524")),
    L(2, "P87C528        (32KB)", 154, H::muMCS51, C("P87C528")),
    N(2, "P87C51RB+   (16KB)", 0, kDisabled),
    N(2, "P87C51RC+   (32KB)", 0, kDisabled),
    N(2, "P87C51RD+   (64KB)", 0, kDisabled),
    G(1, "Atmel T8xC51Rx", kDisabled),
    N(2, "T89C51RA"),
    N(2, "T89C51RB"),
    N(2, "T89C51RC"),
    N(2, "T89C51RD"),
    G(1, "INTEL", kDisabled),
    L(2, "i87C51FA", 301, H::muMCS51, C("i87C51FA")),
    L(2, "i87C51FB", 302, H::muMCS51, C("i87C51FB")),
    L(2, "i87C51FC", 303, H::muMCS51, C("i87C51FC")),
};
// clang-format on

}  // namespace

const Mcs51Chip* Mcs51Record(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> Mcs51Menus() { return {{"MCS-51", kMenuMcs51}}; }

}  // namespace tilvar
