// The device menu in menu order: each family's part by the name its data
// file gives it, and the groups that gather several families' parts.
#include "chips/device_menu.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/family.h"

namespace tilvar {

namespace {

using H = Handler;

// A place in the menu: a family's part (by name) or a row of its own.
struct Place {
  const char* part;
  MenuRow row;
};
constexpr Place Part(const char* name) { return {name, {}}; }
constexpr Place Row(MenuRow row) { return {nullptr, row}; }

// clang-format off
const Place kDeviceMenu[] = {
    Part("EPROM"),
    Part("EPROM kasowany elektrycznie"),
    Part("EEPROM"),
    Part("Flash 28Fxxx"),
    Part("Flash 29/39/49Fxxx"),
    Part("Flash  AT29C/29EExxx"),
    Part("MCS-51"),
    Part("MCS-48/41"),
    Part("AVR"),
    Part("SRAM"),
    Part("DS12xx/TimerKeeper"),
    Part("Oprogramowanie HUB / LPC"),
    Part("Bez zabezpieczenia 29F0x0"),
    Part("Mikroprocesor PIC"),
    Part("I2C"),
    Part("Microwire"),
    Row(G(0, "SPI")),
    Part("SPI/25Cxxx"),
    Part("SPI/CAT64LCxx  (16bit)"),
    Row(G(0, "Flash 16 bit (LV)", kHidden)),
    Part("Flash 16 bit (LV)/29Fx00"),
    Part("Flash 16 bit (LV)/INTEL 28Fx00"),
    // The six leaves of this hidden group are inert; their captions name the
    // parts the group was meant for.
    Row(G(0, "Flash 8 bit  (LV)", kHidden)),
    Row(G(1, "INTEL")),
    Row(N(2, "28F004B3")),
    Row(N(2, "28F008B3")),
    Row(N(2, "28F016B3")),
    Row(G(1, "SHARP")),
    Row(N(2, "LH28F004")),
    Row(N(2, "LH28F008")),
    Row(N(2, "LH28F016")),
    Part("29VF/39LF/VF/49LFxxx"),
    Part("AT29LVxxx"),
};
// clang-format on

}  // namespace

std::vector<MenuRow> DeviceMenu() {
  std::vector<MenuRow> rows;
  for (const Place& p : kDeviceMenu) {
    if (!p.part) {
      rows.push_back(p.row);
      continue;
    }
    const MenuFragment* found = nullptr;
    for (const Family& f : Families())
      for (const MenuFragment& m : f.menus)
        if (std::string_view(m.name) == p.part) found = &m;
    if (!found) {
      // A family not registered: a build without it, which must not pass unseen.
      std::fprintf(stderr, "device menu: no family gives the part \"%s\"\n", p.part);
      std::abort();
    }
    rows.insert(rows.end(), found->rows.begin(), found->rows.end());
  }
  return rows;
}

std::vector<const char*> DeviceMenuParts() {
  std::vector<const char*> parts;
  for (const Place& p : kDeviceMenu)
    if (p.part) parts.push_back(p.part);
  return parts;
}

}  // namespace tilvar
