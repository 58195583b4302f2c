// Static RAM and battery-backed NVRAM modules: outputs on in serial mode (the
// board's /OE), a byte written from the bus on the end of a strobe pulse in
// bus mode (/WE). Parts with a second, active-high chip select (CS2) answer
// only while its register bit is high. A plain SRAM loses its data when the
// supply drops; an NVRAM keeps it (and can live in an image file).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/stuck_bits.h"
#include "sim/wiring.h"

namespace tilvar::sim {

struct SramTiming {
  TimingLimit tWP{"tWP", 0.1};   // /WE pulse width
};

struct SramPart {
  std::string name = "SRAM";
  uint32_t size = 0x2000;
  AddressWiring wiring = AddressWiring::Identity();
  int cs2Bit = -1;          // register bit of CS2, -1: none
  bool nonVolatile = false;
  SramTiming timing;
};

class SramModel : public ChipModel {
 public:
  explicit SramModel(uint32_t size, AddressWiring wiring = AddressWiring::Identity());
  explicit SramModel(SramPart part);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return part_.name; }
  // The highest register bit reaching the chip: its address pins or CS2.
  int AddressBits() const override;
  ChipFacts Facts() const override { return {part_.size}; }

  // Fault knob: a data bit that always reads as value.
  void SetStuckBit(uint32_t address, int bit, bool value);
  uint64_t Writes() const { return writes_; }

 private:
  // The chip's own address pins, then the size.
  uint32_t Address(const BoardLines& l) const {
    return (part_.wiring.Map(l.address) & ((1u << BitsFor(part_.size)) - 1)) % part_.size;
  }
  bool Selected(const BoardLines& l) const { return part_.cs2Bit < 0 || ((l.address >> part_.cs2Bit) & 1u); }
  SramPart part_;
  std::vector<uint8_t> mem_;
  bool powered_ = false;
  bool strobe_ = false;
  int64_t strobeStart_ = 0;
  StuckBits stuck_;
  uint64_t writes_ = 0;
};

// The SRAM or NVRAM module of that name (nullptr: no such part).
std::unique_ptr<SramModel> MakeRam(std::string_view name);

}  // namespace tilvar::sim
