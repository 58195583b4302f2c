// MCS-51 microcontrollers in parallel programming mode, as their data sheets
// describe them.
//
// 40-pin parts (AT89C51/52/55, AT89S53, AT82S8252, AT89C55WD, AT89C51RC,
// SST89C5x, 87C5x EPROM parts): address-register bits 0-14 are A0-A14, bit 19
// A15 (64 KiB parts only), bits 15-18 the mode pins P2.6, P2.7, P3.6, P3.7
// (the sheets' mode table: read code L L H H, write code L H H H, lock bit 1
// H H H H, lock bit 2 H H L L, lock bit 3 H L H L, read lock bits H H H L,
// chip erase H L L L, signature L L L L). C3 set is ALE/PROG low, C0 cleared
// puts Vpp on EA. The chip drives P0 in serial mode in a read mode with PROG
// high. Flash cells only clear when written and go back to 0xFF by chip
// erase; EPROM cells stick after a number of pulses and never erase here.
//
// 20-pin parts (AT89C1051/2051/4051): an internal address counter reset by
// RST going from low to high and advanced by a pulse on XTAL1; mode pins P3.3,
// P3.5, P3.4, P3.7 on address-register bits 6-9; C0 cleared raises RST to
// 12 V; C3 reaches RST (pulled low, bit 17), XTAL1 (bits 15/16) or PROG
// (bit 18) as the adapter's upper address bits route it. P1 reaches the board
// through the adapter's fixed bit permutation.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/mcu_timing.h"

namespace tilvar::sim {

struct Mcs51Part {
  std::string name;
  uint32_t size = 4096;
  bool flash = true;         // else EPROM/OTP (UV erase only)
  bool at89S = false;        // one lock write with data bits 7..5, SPI-enable option
  bool readLockBits = false;
  bool idAtPages = false;    // device ID at 0x100 and 0x200 instead of 0x31/0x32
  uint8_t sig[3] = {0x1E, 0x51, 0xFF};
  int pulsesNeeded = 1;      // program pulses a cell needs (EPROM parts: many)
  TimingLimit tGLGH{"tGLGH", 1.0, 110.0};        // PROG width, code write
  TimingLimit tGLGHlock{"tGLGH", 1.0, 110.0};    // PROG width, lock bits
  TimingLimit tGLGHerase{"tGLGH", 10000.0, 0};   // PROG width, chip erase
  TimingLimit tSHGL{"tSHGL", 10.0, 0};           // Vpp set-up before PROG
  double tWCus = 2000;       // self-timed byte write (worst case)
  double tEraseUs = 0;       // erase cycle after the pulse (0: done at once)
};

// The 40-pin part of that name, from its sheet (nothing: no such part).
std::optional<Mcs51Part> Mcs51PartNamed(std::string_view name);
// The 40- or 20-pin part of that name (nullptr: no MCS-51 part has it).
std::unique_ptr<ChipModel> MakeMcs51Chip(std::string_view name);

class Mcs51Model final : public ChipModel {
 public:
  explicit Mcs51Model(Mcs51Part part);

  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return part_.name; }
  ChipFacts Facts() const override {
    return {part_.size, 0, true, part_.sig[0], static_cast<uint16_t>(part_.sig[1] << 8 | part_.sig[2])};
  }
  // The mode pins sit on address-register bits 15 to 18.
  int AddressBits() const override { return 19; }

  const Mcs51Part& Part() const { return part_; }
  // Lock bits programmed (bit 0 LB1, bit 1 LB2, bit 2 LB3).
  int LockBits() const { return lock_; }
  bool SpiDisabled() const { return spiDisabled_; }
  int ErasesDone() const { return erases_; }

  // Fault knobs.
  void SetLockBits(int bits) { lock_ = bits; }
  void SetStuckBits(uint8_t mask, uint8_t value) { stuckMask_ = mask, stuckValue_ = value; }
  void SetPulsesNeeded(int n) { part_.pulsesNeeded = n; }

 private:
  void EndPulse(int64_t width, int64_t now);
  uint32_t Address(uint32_t reg) const;

  Mcs51Part part_;
  std::vector<uint8_t> mem_;
  std::vector<uint8_t> pulses_;
  bool powered_ = false, vpp_ = false, prog_ = false;
  int64_t vppAt_ = 0, progAt_ = 0, busyUntil_ = 0;
  int progMode_ = 0;
  int mode_ = 0;  // the mode pins as last seen
  uint32_t progAddress_ = 0;
  uint8_t progData_ = 0xFF;
  bool progVpp_ = false;
  uint32_t lastAddress_ = 0;
  uint8_t lastData_ = 0xFF;
  int lock_ = 0;
  bool spiDisabled_ = false;
  int erases_ = 0;
  bool erasing_ = false;
  uint8_t stuckMask_ = 0, stuckValue_ = 0;
};

class At89Cx051Model final : public ChipModel {
 public:
  // device: the second signature byte (the first is Atmel's 0x1E).
  At89Cx051Model(std::string name, uint32_t size, uint8_t device);

  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return name_; }
  ChipFacts Facts() const override {
    return {static_cast<uint32_t>(mem_.size()), 0, true, sig_[0], static_cast<uint16_t>(sig_[1] << 8 | sig_[2])};
  }
  // The strobe routing sits on address-register bits 15 to 18.
  int AddressBits() const override { return 19; }

  int LockBits() const { return lock_; }
  uint32_t Counter() const { return counter_; }

  void SetLockBits(int bits) { lock_ = bits; }
  void SetStuckBits(uint8_t mask, uint8_t value) { stuckMask_ = mask, stuckValue_ = value; }

  // The data sheet's times.
  static constexpr TimingLimit tGLGH{"tGLGH", 1.0, 110.0};
  static constexpr TimingLimit tGLGHerase{"tGLGH", 10000.0, 0};
  static constexpr TimingLimit tSHGL{"tSHGL", 10.0, 0};
  static constexpr double tWCus = 2000;

 private:
  int Mode(uint32_t reg) const;

  std::string name_;
  std::vector<uint8_t> mem_;
  uint8_t sig_[3];
  bool powered_ = false, vpp_ = false;
  bool rstLow_ = false, xtal_ = false, prog_ = false;
  int64_t vppAt_ = 0, progAt_ = 0, busyUntil_ = 0;
  int progMode_ = 0;
  int mode_ = 0;  // the mode pins as last seen
  uint8_t progData_ = 0xFF;
  bool progVpp_ = false;
  uint32_t counter_ = 0x5A5;   // undefined until a reset
  uint8_t lastData_ = 0xFF;
  int lock_ = 0;
  uint8_t stuckMask_ = 0, stuckValue_ = 0;
};

}  // namespace tilvar::sim
