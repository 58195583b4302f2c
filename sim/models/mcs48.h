// MCS-48/41 microcontrollers in the MCS-48 adapter, as their data sheets
// describe program and verify mode: EA at its high voltage (C0 cleared)
// enters it; address-register bits 0-3 drive P2.0-P2.3 (A8-A11), bit 4 T0
// (1 verify, 0 program); the low address byte is latched from the bus, the
// first byte the board drives after the address was shifted; PROG is C3
// cleared, held 50 to 60 ms with the data on the bus; erased cells read 0x00
// and programming sets bits. The mask-ROM parts verify only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/mcu_timing.h"

namespace tilvar::sim {

class Mcs48Model final : public ChipModel {
 public:
  Mcs48Model(std::string name, uint32_t size, bool rom);

  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return name_; }
  ChipFacts Facts() const override { return {static_cast<uint32_t>(mem_.size())}; }
  // The chip sees the low five bits of the address register.
  int AddressBits() const override { return 5; }

  int ProgramPulses() const { return pulsesTotal_; }
  // Fault knobs.
  void SetPulsesNeeded(int n) { pulsesNeeded_ = n; }
  void SetStuckBits(uint8_t mask, uint8_t value) { stuckMask_ = mask, stuckValue_ = value; }

  static constexpr TimingLimit tPW{"tPW", 50000.0, 60000.0};   // program pulse
  static constexpr TimingLimit tDW{"tDW", 2.0, 0};             // data set-up before PROG

 private:
  uint32_t Address() const { return ((high_ & 0xF) << 8 | low_) & (static_cast<uint32_t>(mem_.size()) - 1); }

  std::string name_;
  bool rom_;
  std::vector<uint8_t> mem_;
  std::vector<uint8_t> pulses_;
  int pulsesNeeded_ = 1;
  bool powered_ = false;
  uint8_t control_ = 0;
  bool d0_ = false;
  bool awaitLow_ = false;
  uint32_t high_ = 0;
  uint32_t low_ = 0;
  uint8_t bus_ = 0xFF;
  int64_t busAt_ = 0;
  bool prog_ = false;
  int64_t progAt_ = 0;
  uint32_t progAddress_ = 0;
  uint8_t progData_ = 0;
  int pulsesTotal_ = 0;
  uint8_t stuckMask_ = 0, stuckValue_ = 0;
};

// The part of that name (nullptr: no MCS-48/41 part has it).
std::unique_ptr<ChipModel> MakeMcs48Chip(std::string_view name);

}  // namespace tilvar::sim
