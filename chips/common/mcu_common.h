// What the microcontroller runs share.
#pragma once
#include <cstdint>

namespace tilvar {

// The 20-pin adapters' data-bit permutation (MCS-51 and AVR adapters).
inline uint8_t ToBoardOrder(uint8_t v) {
  static constexpr int kTo[8] = {7, 6, 0, 5, 1, 4, 2, 3};
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v & (1u << i)) r = static_cast<uint8_t>(r | (1u << kTo[i]));
  return r;
}

inline uint8_t FromBoardOrder(uint8_t v) {
  static constexpr int kFrom[8] = {2, 4, 6, 7, 5, 3, 1, 0};
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v & (1u << i)) r = static_cast<uint8_t>(r | (1u << kFrom[i]));
  return r;
}

}  // namespace tilvar
