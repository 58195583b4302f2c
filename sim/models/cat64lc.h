// A CAT64LC10/20/40 serial EEPROM (64, 128 or 256 words of 16 bits) in the
// 8-pin position: DI = NOT data bit 0, SK = data bit 1, CS active while
// control bit 3 is set, DO read inverted on status bit 7. Every instruction
// is a 16-bit frame after CS rises: 0xA8 read (the word follows on DO, most
// significant bit first, changing on SK falling), 0xA4 write (16 data bits
// follow; the self-timed cycle starts with the last of them), 0xA3 write
// enable, 0xA0 write disable; the word address sits in the frame's low byte,
// most significant bit at bit 7. Writes are disabled at power-up; frames
// during the write cycle are ignored. After power-up the chip obeys nothing
// until CS has been low.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/models/serial_chip.h"

namespace tilvar::sim {

// The data sheet's timing (microseconds; 5 V).
struct Cat64lcTiming {
  TimingLimit tCSS{"tCSS", 0.1};    // CS high before SK rises
  TimingLimit tCS{"tCS", 0.25};     // CS low between frames
  TimingLimit tDIS{"tDIS", 0.1};    // DI settled before SK rises
  TimingLimit tSKHI{"tSKHI", 0.25}; // SK high
  TimingLimit tSKLOW{"tSKLOW", 0.25};  // SK low
  double tPD = 0.25;                // SK low to DO valid (max)
  double tWR = 5000;                // write cycle (max: the model is busy this long)
};

class Cat64lcModel final : public SerialChipModel {
 public:
  struct Config {
    uint32_t words = 64;
    Cat64lcTiming timing;
    std::string name = "CAT64LC10";
  };

  explicit Cat64lcModel(Config config);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  std::optional<bool> SerialOut(const BoardLines& lines, int64_t now) override;
  // The words as the buffer holds them: word w at bytes 2w (low), 2w + 1 (high).
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }
  ChipFacts Facts() const override { return {2 * config_.words, 0}; }

  // Fault knobs.
  void SetWriteProtected(bool on) { protected_ = on; }

  // What happened, for tests.
  int WriteCycles() const { return writeCycles_; }
  int IgnoredWhileBusy() const { return busyIgnored_; }
  int IgnoredAfterPowerUp() const { return unarmedFrames_; }
  bool WriteEnabled() const { return enabled_; }
  // Every 16-bit instruction frame received, in order.
  const std::vector<uint16_t>& Frames() const { return frames_; }

 private:
  enum class Phase { Ignore, Instruction, Data, ReadOut, Done };

  void Select(int64_t now) override;
  void Deselect(int64_t now) override;
  void ClockRise(int64_t now) override;
  void ClockFall(int64_t now) override;
  void Decode(int64_t now);
  int WordAddressBits() const;
  uint16_t Word(uint32_t w) const { return static_cast<uint16_t>(mem_[2 * w] | (mem_[2 * w + 1] << 8)); }

  Config config_;
  std::vector<uint8_t> mem_;
  bool armed_ = false;
  int64_t csLowAt_ = -1;
  bool firstRise_ = true;

  Phase phase_ = Phase::Ignore;
  int bits_ = 0;
  uint32_t shift_ = 0;
  uint32_t address_ = 0;
  int outIndex_ = 0;
  bool protected_ = false;
  int writeCycles_ = 0, busyIgnored_ = 0, unarmedFrames_ = 0;
  std::vector<uint16_t> frames_;
};

// The part of that name (nullptr: no CAT64LC part has it).
std::unique_ptr<ChipModel> MakeCat64lcChip(std::string_view name);

}  // namespace tilvar::sim
