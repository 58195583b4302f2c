// A three-wire (Microwire) serial EEPROM in the 8-pin position: 93Cxx in 8-
// or 16-bit organisation, AT59Cxx, CAT35Cxx. DI = NOT data bit 0, SK = data
// bit 1, CS high on the pin while control bit 3 is cleared, DO read inverted
// on status bit 7. An instruction is a start bit, two opcode bits and 6 to 11
// address bits: READ (10; a dummy 0, then the data, most significant bit
// first), WRITE (01 + data), ERASE (11), and under 00 EWEN (11...), EWDS
// (00...), ERAL (10...), WRAL (01... + data). WRITE, ERASE, ERAL and WRAL
// start their self-timed cycle when CS falls, and only while writes are
// enabled; with CS high again DO shows busy (low) or ready (high) until the
// next start bit. Instructions during the cycle are ignored.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/models/serial_chip.h"

namespace tilvar::sim {

// The data sheet's timing (microseconds; AT93C46 at 4.5-5.5 V).
struct MicrowireTiming {
  TimingLimit tCS{"tCS", 0.25};    // CS low between instructions
  TimingLimit tCSS{"tCSS", 0.05};  // CS high before SK rises
  TimingLimit tDIS{"tDIS", 0.1};   // DI settled before SK rises
  TimingLimit tSKH{"tSKH", 0.25};  // SK high
  TimingLimit tSKL{"tSKL", 0.25};  // SK low
  double tPD = 0.25;               // SK high to DO valid (max)
  double tWP = 10000;              // write, erase, ERAL, WRAL cycle (max: the model is busy this long)
};

class MicrowireEepromModel final : public SerialChipModel {
 public:
  struct Config {
    uint32_t size = 128;     // bytes
    int wordBytes = 1;       // 1: 8-bit organisation, 2: 16-bit
    int addressBits = 7;     // bits of the address field
    MicrowireTiming timing;
    std::string name = "93C46";
  };

  explicit MicrowireEepromModel(Config config);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  std::optional<bool> SerialOut(const BoardLines& lines, int64_t now) override;
  // The words as the buffer holds them: a 16-bit word's high byte first.
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }
  ChipFacts Facts() const override { return {config_.size, 0}; }

  // What happened, for tests.
  int WriteCycles() const { return writeCycles_; }
  int EraseAllCycles() const { return eraseAll_; }
  int IgnoredWhileBusy() const { return busyIgnored_; }
  int IgnoredWhileDisabled() const { return disabledIgnored_; }
  bool WriteEnabled() const { return enabled_; }
  // Every instruction received (start bit included), in order.
  const std::vector<uint32_t>& Instructions() const { return instructions_; }

 private:
  enum class Phase { Idle, Instruction, Data, ReadOut, Done };
  enum class Pending { None, Write, Erase, EraseAll, WriteAll };

  void Select(int64_t now) override;
  void Deselect(int64_t now) override;
  void ClockRise(int64_t now) override;
  void ClockFall(int64_t now) override;
  void Decode(int64_t now);
  void StartCycle(int64_t now);
  void Store(uint32_t word, uint32_t value);
  uint32_t Word(uint32_t word) const;
  int WordBits() const { return 8 * config_.wordBytes; }
  uint32_t Words() const { return config_.size / static_cast<uint32_t>(config_.wordBytes); }

  Config config_;
  std::vector<uint8_t> mem_;
  int64_t csLowAt_ = -1;
  bool firstRise_ = true;

  Phase phase_ = Phase::Idle;
  int bits_ = 0;
  uint32_t shift_ = 0;
  uint32_t address_ = 0;
  int outIndex_ = 0;
  Pending pending_ = Pending::None;
  uint32_t data_ = 0;
  bool status_ = false;         // DO shows ready/busy while CS is high
  int writeCycles_ = 0, eraseAll_ = 0, busyIgnored_ = 0, disabledIgnored_ = 0;
  std::vector<uint32_t> instructions_;
};

// The part of that name (nullptr: no Microwire part has it).
std::unique_ptr<ChipModel> MakeMicrowireChip(std::string_view name);

}  // namespace tilvar::sim
