// Which register bit reaches which chip pin for a family or adapter.
#pragma once
#include <array>
#include <cstdint>

namespace tilvar::sim {

// Chip address bit i comes from address-register bit from[i]; -1 leaves the
// pin low. Identity by default.
struct AddressWiring {
  std::array<int8_t, 24> from{};
  int bits = 24;
  bool identity = false;  // from[i] == i below bits: Map is a mask (the common case, on every access)

  static AddressWiring Identity(int bits = 24) {
    AddressWiring w;
    w.bits = bits;
    for (int i = 0; i < 24; ++i) w.from[i] = static_cast<int8_t>(i < bits ? i : -1);
    w.identity = true;
    return w;
  }
  // The chip's address pins from the address register.
  uint32_t Map(uint32_t reg) const {
    if (identity) return bits >= 32 ? reg : reg & ((1u << bits) - 1);
    uint32_t a = 0;
    for (int i = 0; i < bits; ++i) {
      if (from[i] >= 0 && (reg >> from[i]) & 1u) a |= 1u << i;
    }
    return a;
  }
  // How many low register bits reach the chip's first `pins` address pins.
  int RegisterBits(int pins) const {
    int n = 0;
    for (int i = 0; i < pins && i < bits; ++i) n = from[i] + 1 > n ? from[i] + 1 : n;
    return n;
  }
  AddressWiring& Route(int chipBit, int regBit) {
    identity = identity && chipBit == regBit && chipBit < bits;
    from[chipBit] = static_cast<int8_t>(regBit);
    if (chipBit >= bits) bits = chipBit + 1;
    return *this;
  }
};

}  // namespace tilvar::sim
