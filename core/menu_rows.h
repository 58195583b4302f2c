// The device menu as its data files write it: a row a group, leaf or
// separator, at its depth, in menu order. Each family's data file writes the
// part of the menu with its chips (a leaf points at its chip's record); the
// device menu names those parts in order, and the catalogue is built from it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/chip_record.h"
#include "core/handlers.h"

namespace tilvar {

enum class EntryKind { Group, Leaf, Separator };

inline constexpr uint8_t kDisabled = 1;
inline constexpr uint8_t kHidden = 2;

struct MenuRow {
  int depth;
  EntryKind kind;
  const char* caption;  // verbatim, blanks included
  int32_t tag;          // the stored settings' key of the item
  Handler handler;
  uint8_t flags;
  const ChipRecord* record;
};

constexpr MenuRow G(int d, const char* c, uint8_t f = 0) { return {d, EntryKind::Group, c, 0, Handler::None, f, nullptr}; }
constexpr MenuRow L(int d, const char* c, int32_t t, Handler h, uint8_t f = 0) {
  return {d, EntryKind::Leaf, c, t, h, f, nullptr};
}
constexpr MenuRow L(int d, const char* c, int32_t t, Handler h, const ChipRecord& r, uint8_t f = 0) {
  return {d, EntryKind::Leaf, c, t, h, f, &r};
}
// A leaf without a handler: shown, chooses nothing.
constexpr MenuRow N(int d, const char* c, int32_t t = 0, uint8_t f = 0) {
  return {d, EntryKind::Leaf, c, t, Handler::None, f, nullptr};
}
constexpr MenuRow S(int d) { return {d, EntryKind::Separator, "-", 0, Handler::None, 0, nullptr}; }

// A family's part of the menu, named for the device menu to place it.
struct MenuFragment {
  const char* name;
  std::span<const MenuRow> rows;
};

// The device menu the catalogue is built from (the front ends set it once
// the families are registered).
void SetDeviceMenu(std::vector<MenuRow> rows);

}  // namespace tilvar
