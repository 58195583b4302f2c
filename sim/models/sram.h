// A plain static RAM: outputs on in serial mode (the board's /OE), a byte
// written from the bus on the end of a strobe pulse in bus mode (/WE). Data is
// lost when the supply drops.
#pragma once
#include <vector>

#include "sim/chip_model.h"
#include "sim/wiring.h"

namespace tilvar::sim {

class SramModel : public ChipModel {
 public:
  explicit SramModel(uint32_t size, AddressWiring wiring = AddressWiring::Identity());

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return "SRAM"; }
  int AddressBits() const override { return BitsFor(size_); }

 private:
  // The chip's own address pins, then the size.
  uint32_t Address(const BoardLines& l) const { return (wiring_.Map(l.address) & ((1u << BitsFor(size_)) - 1)) % size_; }
  uint32_t size_;
  AddressWiring wiring_;
  std::vector<uint8_t> mem_;
  bool powered_ = false;
  bool strobe_ = false;
};

}  // namespace tilvar::sim
