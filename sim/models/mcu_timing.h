// What the microcontroller models share beyond the board's timing tables.
#pragma once
#include <cstdint>
#include <string>

#include "hw/clock.h"

namespace tilvar::sim::mcu {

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
