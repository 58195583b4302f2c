// A record of a family's table by the chip's name, for the menu rows.
#pragma once
#include <cstddef>
#include <string_view>

#include "core/chip_record.h"

namespace tilvar {

// The common part of the record named name; a name the table lacks fails to
// compile where the lookup is constant.
template <class Record, size_t N>
constexpr const ChipRecord& RecordNamed(const Record (&table)[N], std::string_view name) {
  for (const Record& x : table)
    if (x.chip.name == name) return x.chip;
  throw "no chip of that name in the table";
}

}  // namespace tilvar
