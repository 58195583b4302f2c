// The SPI EEPROMs: each chip's record, and the device menu's leaves that
// select them.
#include "chips/spi/spi_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part: mode 0 in the 8-pin position, tWP 5 and tWC 6000 ticks (the
// sheets' 5 ms write cycle and a margin). The one-address-byte parts carry A8
// in the instruction; WPEN came with the two-byte parts.
constexpr SpiChip Part(std::string_view name, uint32_t size, uint32_t page, uint8_t addressBytes, bool wpen) {
  return {.chip = {.name = name,
                   .size = size,
                   .page = page,
                   .addressBytes = addressBytes,
                   .programPulse = 5_ticks,
                   .writeCycle = 6000_ticks,
                   .package = 25,
                   .virtualChip = name},
          .wpen = wpen};
}

// clang-format off
constexpr SpiChip kChips[] = {
    Part("25x010", 128, 16, 1, false),
    Part("25x020", 256, 16, 1, false),
    Part("25x040", 512, 16, 1, false),
    Part("25x080", 1024, 32, 2, true),
    Part("25x160", 2048, 32, 2, true),
    Part("25x320", 4096, 32, 2, true),
    Part("25x640", 8192, 32, 2, true),
    Part("25x128", 16384, 64, 2, true),
    Part("25x256", 32768, 64, 2, true),
    Part("AT25HP256", 32768, 128, 2, true),
    Part("AT25HP512", 65536, 128, 2, true),
    Part("AT25HP1024", 131072, 128, 3, true),
    Part("M95010", 128, 16, 1, false),
    Part("M95020", 256, 16, 1, false),
    Part("M95040", 512, 16, 1, false),
    Part("M95080", 1024, 32, 2, true),
    Part("M95160", 2048, 32, 2, true),
    Part("M95320", 4096, 32, 2, true),
    Part("M95640", 8192, 32, 2, true),
    Part("M95128", 16384, 64, 2, true),
    Part("M95256", 32768, 64, 2, true),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuSpi25cxxx[] = {
    G(1, "25Cxxx"),
    L(2, "25x010", 101, H::M25C, C("25x010")),
    L(2, "25x020", 102, H::M25C, C("25x020")),
    L(2, "25x040", 103, H::M25C, C("25x040")),
    L(2, "25x080  (32)", 201, H::M25C, C("25x080")),
    L(2, "25x160  (32)", 202, H::M25C, C("25x160")),
    L(2, "25x320  (32)", 203, H::M25C, C("25x320")),
    L(2, "25x640  (32)", 204, H::M25C, C("25x640")),
    L(2, "25x128  (64)", 205, H::M25C, C("25x128")),
    L(2, "25x256  (64)", 206, H::M25C, C("25x256")),
    L(2, "AT25HP256   (128)", 301, H::M25C, C("AT25HP256")),
    L(2, "AT25HP512   (128)", 302, H::M25C, C("AT25HP512")),
    L(2, "AT25HP1024 (128)", 401, H::M25C, C("AT25HP1024")),
    G(1, "M950xxx"),
    L(2, "M95010", 101, H::M25C, C("M95010")),
    L(2, "M95020", 102, H::M25C, C("M95020")),
    L(2, "M95040", 103, H::M25C, C("M95040")),
    L(2, "M95080  (32)", 201, H::M25C, C("M95080")),
    L(2, "M95160  (32)", 202, H::M25C, C("M95160")),
    L(2, "M95320  (32)", 203, H::M25C, C("M95320")),
    L(2, "M95640  (32)", 204, H::M25C, C("M95640")),
    L(2, "M95128  (64)", 205, H::M25C, C("M95128")),
    L(2, "M95256  (64)", 206, H::M25C, C("M95256")),
};
// clang-format on

}  // namespace

const SpiChip* SpiRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> SpiMenus() { return {{"SPI/25Cxxx", kMenuSpi25cxxx}}; }

}  // namespace tilvar
