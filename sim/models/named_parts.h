// A model's own table of parts, looked up by the chip's name.
#pragma once
#include <cstddef>
#include <string_view>

namespace tilvar::sim {

// The entry of that name (each entry has a `name`), or nullptr.
template <class Entry, size_t N>
constexpr const Entry* NamedPart(const Entry (&table)[N], std::string_view name) {
  for (const Entry& e : table)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace tilvar::sim
