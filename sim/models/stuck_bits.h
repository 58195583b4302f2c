// The stuck-bit fault knob the byte-wide models share: cells whose bits read
// as a fixed level whatever was written.
#pragma once
#include <cstdint>
#include <map>
#include <utility>

namespace tilvar::sim {

class StuckBits {
 public:
  // The bits of mask at address always read as in value.
  void Set(uint32_t address, uint8_t mask, uint8_t value) {
    auto& [m, v] = cells_[address];
    m = static_cast<uint8_t>(m | mask);
    v = static_cast<uint8_t>((v & ~mask) | (value & mask));
  }
  void SetBit(uint32_t address, int bit, bool value) {
    Set(address, static_cast<uint8_t>(1u << bit), value ? static_cast<uint8_t>(1u << bit) : 0);
  }
  // What a read of the cell at address holding stored gives.
  uint8_t Read(uint32_t address, uint8_t stored) const {
    if (cells_.empty()) return stored;
    auto it = cells_.find(address);
    if (it == cells_.end()) return stored;
    return static_cast<uint8_t>((stored & ~it->second.first) | it->second.second);
  }

 private:
  std::map<uint32_t, std::pair<uint8_t, uint8_t>> cells_;  // address -> (mask, value)
};

}  // namespace tilvar::sim
