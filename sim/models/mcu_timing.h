// Data-sheet time limits for the microcontroller models: one table per part,
// each time under the sheet's parameter name, checked where it applies.
#pragma once
#include <cstdint>
#include <string>

#include "hw/clock.h"

namespace tilvar::sim::mcu {

// A minimum and/or maximum in microseconds (0 = none).
struct Limit {
  const char* name;
  double minUs = 0;
  double maxUs = 0;
};

inline double Us(int64_t ticks) { return static_cast<double>(ticks) * hw::kTickSeconds * 1e6; }
inline int64_t Ticks(double us) { return static_cast<int64_t>(us / (hw::kTickSeconds * 1e6) + 0.999); }

// "" when within, else what broke.
inline std::string Outside(const Limit& l, int64_t ticks, const char* event) {
  const double us = Us(ticks);
  if (l.minUs > 0 && us < l.minUs)
    return std::string(event) + ": " + l.name + " " + std::to_string(us) + " us, below " + std::to_string(l.minUs);
  if (l.maxUs > 0 && us > l.maxUs)
    return std::string(event) + ": " + l.name + " " + std::to_string(us) + " us, above " + std::to_string(l.maxUs);
  return {};
}

// The fixed bit order of the 20-pin adapters: chip data bit i reaches board
// data bit kToBoard[i].
inline constexpr int kToBoard[8] = {7, 6, 0, 5, 1, 4, 2, 3};
inline uint8_t ChipToBoard(uint8_t v) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v & (1u << i)) r = static_cast<uint8_t>(r | (1u << kToBoard[i]));
  return r;
}
inline uint8_t BoardToChip(uint8_t v) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v & (1u << kToBoard[i])) r = static_cast<uint8_t>(r | (1u << i));
  return r;
}

}  // namespace tilvar::sim::mcu
