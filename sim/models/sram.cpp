#include "sim/models/sram.h"

#include <algorithm>

namespace tilvar::sim {

SramModel::SramModel(uint32_t size, AddressWiring wiring)
    : size_(size), wiring_(wiring), mem_(size, 0x00) {}

void SramModel::PowerOn(const BoardLines&, int64_t) { powered_ = true; }

void SramModel::PowerOff(const BoardLines&, int64_t) {
  powered_ = false;
  std::fill(mem_.begin(), mem_.end(), 0x00);
  strobe_ = false;
}

void SramModel::Lines(const BoardLines& l, int64_t) {
  const bool strobe = l.strobe();
  if (powered_ && strobe_ && !strobe) {
    if (l.busMode()) {
      mem_[Address(l)] = l.data;
    } else {
      Note("write strobe in serial mode ignored");
    }
  }
  strobe_ = strobe;
}

int SramModel::Bus(const BoardLines& l, int64_t) {
  if (!powered_ || l.busMode()) return -1;
  return mem_[Address(l)];
}

}  // namespace tilvar::sim
