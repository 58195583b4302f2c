// AT90S AVR microcontrollers in high-voltage parallel programming mode, as
// their data sheets describe it. 12 V on RESET (C0 cleared) with the supply
// on enters the mode. The adapter carries XA0 (address-register bit 7), BS
// (bit 8) and XA1 (bit 9); the upper bits route C3 to XTAL1 (bits 15/16), to
// /WR (bits 17 and 18) or to /OE (bit 18 alone). An XTAL1 pulse loads what
// XA1/XA0 select (address byte by BS, data byte, command) from the bus; a /WR
// pulse runs the command loaded; /OE low drives the byte the command reads.
// Flash bits only clear; chip erase sets flash and EEPROM to 0xFF and clears
// the lock bits; lock bit 1 stops programming, lock bit 2 also verifying. The
// data bus reaches the board through the adapter's bit permutation.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/mcu_timing.h"

namespace tilvar::sim {

struct AvrPart {
  std::string name;
  uint32_t flashBytes = 8192;
  uint32_t eepromBytes = 512;
  uint8_t sig[3] = {0x1E, 0x93, 0x01};
};

// The part of that name (nullptr: no AVR part has it).
std::unique_ptr<ChipModel> MakeAvrChip(std::string_view name);

class AvrModel final : public ChipModel {
 public:
  explicit AvrModel(AvrPart part);

  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  // Flash, then EEPROM.
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return part_.name; }
  ChipFacts Facts() const override {
    return {part_.flashBytes, 0, true, part_.sig[0], static_cast<uint16_t>(part_.sig[1] << 8 | part_.sig[2])};
  }
  // XA0, BS, XA1 and the strobe routing sit up to address-register bit 18.
  int AddressBits() const override { return 19; }

  std::span<uint8_t> Flash() { return std::span<uint8_t>(mem_).first(part_.flashBytes); }
  std::span<uint8_t> Eeprom() { return std::span<uint8_t>(mem_).subspan(part_.flashBytes); }
  uint8_t Fuses() const { return fuses_; }
  // Lock bits as written: bit 1 LB1, bit 2 LB2 (0 = programmed).
  uint8_t LockBits() const { return lock_; }
  int ChipErases() const { return erases_; }

  // Fault knobs.
  void SetLockBits(uint8_t bits) { lock_ = bits; }
  void SetStuckBits(uint8_t mask, uint8_t value) { stuckMask_ = mask, stuckValue_ = value; }

  // The data sheet's times.
  static constexpr TimingLimit tXHXL{"tXHXL", 0.067, 0};
  static constexpr TimingLimit tDVXH{"tDVXH", 0.067, 0};
  static constexpr TimingLimit tWLWH{"tWLWH", 0.067, 0};
  static constexpr TimingLimit tWLWH_CE{"tWLWH_CE", 5000.0, 15000.0};
  static constexpr TimingLimit tWLWH_PFB{"tWLWH_PFB", 1000.0, 1800.0};
  static constexpr double tWLRHus = 900;   // write to ready, worst case

 private:
  void RunWrite(int64_t width, int64_t now);

  AvrPart part_;
  std::vector<uint8_t> mem_;
  bool powered_ = false, hv_ = false;
  bool xtal_ = false, wr_ = false;
  int64_t xtalAt_ = 0, wrAt_ = 0, busAt_ = 0, busyUntil_ = 0;
  uint8_t busLast_ = 0;
  uint8_t command_ = 0;
  uint32_t addrLow_ = 0, addrHigh_ = 0;
  uint8_t data_ = 0xFF;
  bool wrHigh_ = false;
  uint8_t fuses_ = 0xFF;
  uint8_t lock_ = 0xFF;
  int erases_ = 0;
  uint8_t stuckMask_ = 0, stuckValue_ = 0;
};

}  // namespace tilvar::sim
