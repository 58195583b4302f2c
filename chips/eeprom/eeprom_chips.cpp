// The parallel EEPROMs and RAMs: each chip's record, and the device menu's
// leaves that select them.
#include "chips/eeprom/eeprom_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;

struct Part {
  std::string_view name;
  uint32_t bytes;
  int32_t package;
  int32_t dipPattern;
  uint32_t page = 0;  // the chip's page buffer, 0: none
  // The address register's top bit where the selection fixes it (0: as the
  // size needs), and the socket's A15 carrying the chip's A14 (A15 on pin 31).
  uint8_t topBit = 0;
  bool swap = false;
};

constexpr EepromRamChip Make(const Part& p, Ticks pulse, Ticks cycle) {
  return {.chip = {.name = p.name,
                   .size = p.bytes,
                   .page = p.page,
                   .addressBits = p.topBit,
                   .programPulse = pulse,
                   .writeCycle = cycle,
                   .package = p.package,
                   .dipPattern = p.dipPattern,
                   .virtualChip = p.name},
          .addressSwap = p.swap};
}

// 28C parts written a byte at a time with a read-back (the page buffer some
// of them have goes unused): the strobe and the first recovery wait; the NMOS
// Xicor/Exel parts need a longer strobe and their 10 ms write cycle.
constexpr EepromRamChip Byte(const Part& p) { return Make(p, 120_ticks, 1000_ticks); }
constexpr EepromRamChip SlowByte(const Part& p) { return Make(p, 500_ticks, 10000_ticks); }
// AT28C/CAT28C page parts: the page loaded within the byte-load window, then
// their 10 ms write cycle.
constexpr EepromRamChip Paged(const Part& p) { return Make(p, 2_ticks, 10000_ticks); }
// RAM: a short write strobe and recovery; the SRAM's chip select 2 held high.
constexpr EepromRamChip Ram(const Part& p, bool pin28 = false, bool pin30 = false) {
  EepromRamChip c = Make(p, 3_ticks, 5_ticks);
  c.pin28Mode = pin28;
  c.pin30Mode = pin30;
  return c;
}

// clang-format off
constexpr EepromRamChip kChips[] = {
    Byte({"28C64", 0x2000, 28, 5}),
    Byte({"28C128", 0x4000, 28, 5, 64}),
    Byte({"28C256", 0x8000, 28, 25, 64, 15, true}),
    Byte({"28C512", 0x10000, 28, 7, 128}),
    Byte({"28C010", 0x20000, 32, 7, 128}),
    Byte({"28C020", 0x40000, 32, 7, 256}),
    Byte({"28C040", 0x80000, 32, 19, 256}),
    Byte({"28C16A", 0x800, 28, 5}),
    Byte({"28C16", 0x800, 2816, 26}),
    SlowByte({"XLS2816", 0x800, 2816, 26, 16}),
    SlowByte({"XLS2864", 0x2000, 28, 5, 16}),
    SlowByte({"X2804", 0x200, 2816, 26}),
    SlowByte({"X2808", 0x400, 2816, 26}),
    Byte({"AT28C16", 0x800, 2816, 26}),
    Byte({"AT28C17", 0x800, 28, 5}),

    Paged({"AT28C64B", 0x2000, 28, 5, 64}),
    Paged({"AT28C256", 0x8000, 28, 25, 64, 15, true}),
    Paged({"AT28C512", 0x10000, 32, 7, 128}),
    Paged({"AT28C010", 0x20000, 32, 7, 128}),
    Paged({"AT28C020", 0x40000, 32, 7, 256}),
    Paged({"AT28C040", 0x80000, 32, 19, 256}),
    Paged({"CAT28C64B", 0x2000, 28, 5, 64}),
    Paged({"CAT28C512", 0x10000, 32, 7, 128}),

    Ram({"6116", 2048, 2816, 26, 0, 10}),
    Ram({"6264", 8192, 28, 25, 0, 13}, true),
    Ram({"62256", 0x8000, 28, 25, 0, 15, true}),
    Ram({"62512", 0x10000, 32, 24, 0, 18, true}, false, true),
    Ram({"628128", 0x20000, 32, 24, 0, 18, true}, false, true),

    Ram({"DS1220", 2048, 2816, 26, 0, 10}),
    Ram({"DS1225", 8192, 28, 25, 0, 12}),
    Ram({"DS1230", 0x8000, 28, 25, 0, 15, true}),
    Ram({"DS1245", 0x20000, 32, 24, 0, 18, true}),
    Ram({"DS1249", 0x40000, 32, 24, 0, 18, true}),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuEeprom[] = {
    G(0, "EEPROM"),
    G(1, "28Cxxx"),
    L(2, "28C64/65", 1, H::M28C, C("28C64")),
    L(2, "28C128", 2, H::M28C, C("28C128")),
    L(2, "28C256", 3, H::M28C, C("28C256")),
    L(2, "28C512", 4, H::M28C, C("28C512"), kDisabled),
    L(2, "28C010", 5, H::M28C, C("28C010")),
    L(2, "28C020", 6, H::M28C, C("28C020")),
    L(2, "28C040", 7, H::M28C, C("28C040")),
    L(2, "28C16A    DIP28", 8, H::M28C, C("28C16A")),
    L(2, "28C16      DIP24", 9, H::M28C, C("28C16")),
    L(2, "XLS2816  DIP24", 10, H::M28C, C("XLS2816")),
    L(2, "XLS2864", 11, H::M28C, C("XLS2864")),
    L(2, "X2804", 12, H::M28C, C("X2804")),
    L(2, "X2808", 13, H::M28C, C("X2808")),
    G(1, "AT28Cxxx"),
    L(2, "AT28C16", 9, H::M28C, C("AT28C16")),
    L(2, "AT28C17", 8, H::M28C, C("AT28C17")),
    S(2),
    L(2, "AT28C64B    (64)", 101, H::AT28Cxxx, C("AT28C64B")),
    L(2, "AT28C256  (64)", 102, H::AT28Cxxx, C("AT28C256")),
    L(2, "AT28C512  (128)", 103, H::AT28Cxxx, C("AT28C512"), kDisabled),
    L(2, "AT28C010  (128)", 104, H::AT28Cxxx, C("AT28C010")),
    L(2, "AT28C020  (256)", 105, H::AT28Cxxx, C("AT28C020")),
    L(2, "AT28C040  (256)", 106, H::AT28Cxxx, C("AT28C040")),
    L(2, "CAT28C64B", 101, H::AT28Cxxx, C("CAT28C64B")),
    N(2, "CAT28C256"),
    L(2, "CAT28C512/513", 103, H::AT28Cxxx, C("CAT28C512")),
};

constexpr MenuRow kMenuSram[] = {
    G(0, "SRAM"),
    L(1, "6116      2KB", 1, H::SRAM, C("6116")),
    L(1, "6264      8KB", 2, H::SRAM, C("6264")),
    L(1, "62256    32KB", 3, H::SRAM, C("62256")),
    L(1, "62512    64KB", 4, H::SRAM, C("62512")),
    L(1, "628128  128KB", 5, H::SRAM, C("628128")),
    N(1, "628512  512KB", 0, kDisabled),
    N(1, "684000  (512KB)", 0, kDisabled),
};

constexpr MenuRow kMenuDs12xxTimerkeeper[] = {
    G(0, "DS12xx/TimerKeeper"),
    L(1, "DS1220  2KB", 1, H::DS12XX, C("DS1220")),
    L(1, "DS1225  8KB", 2, H::DS12XX, C("DS1225")),
    L(1, "DS1230  32KB", 3, H::DS12XX, C("DS1230")),
    L(1, "DS1245  128KB", 4, H::DS12XX, C("DS1245")),
    L(1, "DS1249  256KB", 5, H::DS12XX, C("DS1249")),
    N(1, "M48T513      512KB", 0, kDisabled),
};
// clang-format on

}  // namespace

const EepromRamChip* EepromRamRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> EepromMenus() {
  return {{"EEPROM", kMenuEeprom}, {"SRAM", kMenuSram}, {"DS12xx/TimerKeeper", kMenuDs12xxTimerkeeper}};
}

}  // namespace tilvar
