// An SPI serial EEPROM in the 8-pin position (25xxx, M950xx, AT25HP), mode 0:
// SI = NOT data bit 0, SCK = data bit 1, /CS asserted while control bit 3 is
// set, SO read inverted on status bit 7. Instructions WREN 06, WRDI 04, RDSR
// 05, WRSR 01, READ 03, WRITE 02; the 512-byte parts carry A8 in bit 3 of the
// READ and WRITE opcodes. The write-enable latch is clear at power-up and
// after every write cycle; a write commits on /CS rising after whole bytes,
// rolling over inside its page; during the cycle only RDSR is obeyed; BP1/BP0
// protect the top quarter, half or all of the array. After power-up the chip
// obeys nothing until /CS has been high.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "sim/models/serial_chip.h"

namespace tilvar::sim {

// The bus timing of the data sheet (microseconds; 25LC640 at 4.5-5.5 V).
struct SpiTiming {
  TimingLimit tCSS{"tCSS", 0.1};   // /CS low to the first SCK rise
  TimingLimit tCSH{"tCSH", 0.2};   // last SCK fall to /CS high
  TimingLimit tCSD{"tCSD", 0.05};  // /CS high between instructions
  TimingLimit tSU{"tSU", 0.02};    // SI settled before SCK rises
  TimingLimit tHI{"tHI", 0.15};    // SCK high
  TimingLimit tLO{"tLO", 0.15};    // SCK low
  double tV = 0.15;                // SCK low to SO valid (max: the model answers this late)
  double tWC = 5000;               // write cycle (max: the model is busy this long)
  TimingLimit tPUW{"tPUW", 1000};  // supply on to the first instruction
};

class SpiEepromModel final : public SerialChipModel {
 public:
  struct Config {
    uint32_t size = 512;
    uint32_t pageSize = 16;
    SpiTiming timing;
    std::string name = "25C040";
  };

  explicit SpiEepromModel(Config config);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  std::optional<bool> SerialOut(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }
  ChipFacts Facts() const override { return {config_.size, config_.pageSize}; }

  // The status register's non-volatile bits (WPEN, BP1, BP0) as written.
  uint8_t Status() const { return status_; }
  void SetStatus(uint8_t value) { status_ = value & 0x8C; }

  // Fault knobs.
  void SetWpPinLow(bool low) { wpLow_ = low; }

  // What happened, for tests.
  int WriteCycles() const { return writeCycles_; }
  int StatusWrites() const { return statusWrites_; }
  int ProtectedWrites() const { return protectedWrites_; }
  int IgnoredWhileBusy() const { return busyIgnored_; }
  int IgnoredAfterPowerUp() const { return unarmedFrames_; }
  const std::vector<uint32_t>& PageStarts() const { return pageStarts_; }
  bool WriteEnabled() const { return enabled_; }

 private:
  enum class Phase { Opcode, Address, ReadOut, StatusOut, WriteData, StatusData, Done, Ignore };

  void Select(int64_t now) override;
  void Deselect(int64_t now) override;
  void ClockRise(int64_t now) override;
  void ClockFall(int64_t now) override;
  void Opcode(int64_t now);
  bool Protected(uint32_t address) const;
  int AddressBytes() const { return config_.size <= 512 ? 1 : config_.size <= 65536 ? 2 : 3; }

  Config config_;
  std::vector<uint8_t> mem_;
  uint8_t status_ = 0;       // WPEN, BP1, BP0 (non-volatile)
  int64_t poweredAt_ = 0;
  bool armed_ = false;       // /CS seen high since power-up
  int64_t csHighAt_ = -1;
  bool firstRise_ = false;

  Phase phase_ = Phase::Ignore;
  int bits_ = 0;             // bits of the current field
  uint32_t shift_ = 0;
  uint8_t opcode_ = 0;
  uint32_t address_ = 0;
  uint32_t outIndex_ = 0;    // bits shifted out so far
  std::vector<int> page_;    // page buffer of a write (-1: not loaded)
  int dataBits_ = 0;

  bool wpLow_ = false;
  int writeCycles_ = 0, statusWrites_ = 0, protectedWrites_ = 0, busyIgnored_ = 0, unarmedFrames_ = 0;
  std::vector<uint32_t> pageStarts_;
};

// The part of that name (nullptr: no SPI part has it).
std::unique_ptr<ChipModel> MakeSpiEepromChip(std::string_view name);

}  // namespace tilvar::sim
