// The AVR microcontrollers: each chip's record, and the device menu's leaves
// that select them.
#include "chips/avr/avr_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part: the 18-bit shifted word, tWP 20 and tWC 1500 ticks, the
// signature as the sheets give it (0x1E, then (second << 8) | third). The
// 20-pin parts sit in the 20-pin socket; the others in their adapters.
constexpr ChipRecord Avr(std::string_view name, uint32_t flash, ChipId id, int32_t package, const char* adapter) {
  return {.name = name,
          .size = flash,
          .addressBits = 18,
          .programPulse = 20_ticks,
          .writeCycle = 1500_ticks,
          .id = id,
          .package = package,
          .dipPattern = 14,
          .adapter = adapter,
          .virtualChip = name};
}

// clang-format off
constexpr AvrChip kChips[] = {
    {Avr("AT90S1200", 1024, {0x1E, 0x9001}, 2313, ""), 64, "RCEN", false},
    {Avr("AT90S2313", 2048, {0x1E, 0x9101}, 2313, ""), 128, "FSTRT", false},
    {Avr("AT90S2333", 2048, {0x1E, 0x9105}, 8749, "  AVR DIP28  "), 128, "CKSEL0", true},
    {Avr("AT90S4433", 4096, {0x1E, 0x9203}, 8749, "  AVR DIP28  "), 256, "CKSEL0", true},
    {Avr("AT90S4414", 4096, {0x1E, 0x9201}, 8749, "  AVR DIP40  "), 256, "FSTRT", false},
    {Avr("AT90S8515", 8192, {0x1E, 0x9301}, 8749, "  AVR DIP40  "), 512, "FSTRT", false},
    {Avr("AT90S4434", 4096, {0x1E, 0x9202}, 8749, "  AVR DIP40  "), 256, "FSTRT", false},
    {Avr("AT90S8535", 8192, {0x1E, 0x9303}, 8749, "  AVR DIP40  "), 512, "FSTRT", false},
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuAvr[] = {
    G(0, "AVR"),
    L(1, "AT90S1200   DIP20", 101, H::AVR, C("AT90S1200")),
    L(1, "AT90S2313   DIP20", 102, H::AVR, C("AT90S2313")),
    L(1, "AT90S2333   DIP28", 103, H::AVR, C("AT90S2333")),
    L(1, "AT90S4433   DIP28", 104, H::AVR, C("AT90S4433")),
    L(1, "AT90S4414   DIP40", 105, H::AVR, C("AT90S4414")),
    L(1, "AT90S8515   DIP40", 106, H::AVR, C("AT90S8515")),
    L(1, "AT90S4434   DIP40", 107, H::AVR, C("AT90S4434")),
    L(1, "AT90S8535   DIP40", 108, H::AVR, C("AT90S8535")),
};
// clang-format on

}  // namespace

const AvrChip* AvrRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> AvrMenus() { return {{"AVR", kMenuAvr}}; }

}  // namespace tilvar
