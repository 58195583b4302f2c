// The firmware-hub and LPC flash chips: each chip's record, and the device
// menu's leaves that select them.
#include "chips/fwh/fwh_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using H = Handler;

// Every part: tWC 40 ticks, the hub adapter's position and switch pattern.
constexpr FwhChip Hub(std::string_view name, uint32_t size, ChipId id, DeviceType type, Ticks twp, Ticks delay,
                      int geometry) {
  return {.chip = {.name = name,
                   .size = size,
                   .programPulse = twp,
                   .writeCycle = 40_ticks,
                   .id = id,
                   .package = 8748,
                   .dipPattern = 35,
                   .adapter = TN("   Oprog. Hub/LPC "),
                   .virtualChip = name},
          .type = type,
          .rowColumnDelay = delay,
          .blockGeometry = geometry};
}

// The Intel command set: 64 KiB blocks erased one by one, R/C delay 50.
constexpr int k8Blocks = 4, k16Blocks = 5;  // geometry rows of eight and sixteen 64 KiB blocks
constexpr FwhChip Intel(std::string_view name, uint32_t size, ChipId id, int geometry) {
  return Hub(name, size, id, DeviceType::FwhIntel, 5_ticks, 50_ticks, geometry);
}
// The JEDEC command set: a chip erase, R/C delay 100.
constexpr FwhChip Jedec(std::string_view name, uint32_t size, ChipId id) {
  return Hub(name, size, id, DeviceType::FwhJedec, 6_ticks, 100_ticks, -1);
}

// clang-format off
constexpr FwhChip kChips[] = {
    Intel("82802AB", 0x80000, {0x89, 0xAD}, k8Blocks),
    Intel("82802AC", 0x100000, {0x89, 0xAC}, k16Blocks),
    Intel("AT49LW040", 0x80000, {0x1F, 0xE0}, k8Blocks),
    Intel("AT49LW080", 0x100000, {0x1F, 0xE1}, k16Blocks),
    Jedec("SST49LF002A", 0x40000, {0xBF, 0x57}),
    Jedec("SST49LF003A", 0x60000, {0xBF, 0x1B}),
    Jedec("SST49LF004A", 0x80000, {0xBF, 0x60}),
    Jedec("SST49LF008A", 0x100000, {0xBF, 0x5A}),
    Jedec("SST49LF020", 0x40000, {0xBF, 0x61}),
    Jedec("SST49LF020A", 0x40000, {0xBF, 0x52}),
    Jedec("SST49LF030A", 0x60000, {0xBF, 0x1C}),
    Jedec("SST49LF040", 0x80000, {0xBF, 0x51}),
    Jedec("SST49LF080A", 0x100000, {0xBF, 0x5B}),
    Jedec("W49V002A", 0x40000, {0xDA, 0xB0}),
    Jedec("W49V002FA", 0x40000, {0xDA, 0x32}),
    // 4 Mbit parts, though their leaves carry the 3 Mbit parts' Tag.
    Jedec("W39V040A", 0x80000, {0xDA, 0x3D}),
    Jedec("W39V040FA", 0x80000, {0xDA, 0x34}),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuOprogramowanieHubLpc[] = {
    G(0, TN("Oprogramowanie HUB / LPC")),
    G(1, "INTEL / ATMEL"),
    L(2, "intel 82802AB", 101, H::N82802AB, C("82802AB")),
    L(2, "intel 82802AC", 102, H::N82802AB, C("82802AC")),
    L(2, "AT49LW040", 101, H::N82802AB, C("AT49LW040")),
    L(2, "AT49LW080", 102, H::N82802AB, C("AT49LW080")),
    G(1, "SST ( FWH )"),
    L(2, "SST49LF002A", 101, H::SST49LF002, C("SST49LF002A")),
    L(2, "SST49LF003A", 102, H::SST49LF002, C("SST49LF003A")),
    L(2, "SST49LF004A", 103, H::SST49LF002, C("SST49LF004A")),
    L(2, "SST49LF008A", 104, H::SST49LF002, C("SST49LF008A")),
    G(1, "SST ( LPC )"),
    L(2, "SST49LF020", 101, H::SST49LF002, C("SST49LF020")),
    L(2, "SST49LF020A", 101, H::SST49LF002, C("SST49LF020A")),
    L(2, "SST49LF030A", 102, H::SST49LF002, C("SST49LF030A")),
    L(2, "SST49LF040", 103, H::SST49LF002, C("SST49LF040")),
    N(2, "SST49LF040B"),
    L(2, "SST49LF080A", 104, H::SST49LF002, C("SST49LF080A")),
    G(1, "Winbond"),
    L(2, "W49V002A", 101, H::SST49LF002, C("W49V002A")),
    L(2, "W49V002FA", 101, H::SST49LF002, C("W49V002FA")),
    L(2, "W39V040A", 102, H::SST49LF002, C("W39V040A")),
    L(2, "W39V040FA", 102, H::SST49LF002, C("W39V040FA")),
};
// clang-format on

}  // namespace

const FwhChip* FwhRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> FwhMenus() { return {{"Oprogramowanie HUB / LPC", kMenuOprogramowanieHubLpc}}; }

}  // namespace tilvar
