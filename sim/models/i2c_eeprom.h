// A two-wire serial EEPROM in the 8-pin position: 24C01A..24C16 (block bits in
// the device byte, one word-address byte), 24C32..24C512 (two word-address
// bytes) and the X24C01 (no device byte: the first byte is the 7-bit address
// and the read/write bit). SDA is the data register's bit 0 wired-AND with the
// chip's open-drain output, SCL bit 1; the chip's SDA is read inverted on
// status bit 7; WP is high while control bit 3 is cleared. Every bus edge is
// measured against the part's timing table.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"

namespace tilvar::sim {

// The bus timing of a part's data sheet (microseconds).
struct I2cTiming {
  TimingLimit tHIGH{"tHIGH", 4.0};     // SCL high
  TimingLimit tLOW{"tLOW", 4.7};       // SCL low
  TimingLimit tSU_STA{"tSU:STA", 4.7}; // SCL high before a (repeated) start
  TimingLimit tHD_STA{"tHD:STA", 4.0}; // start before SCL falls
  TimingLimit tSU_STO{"tSU:STO", 4.0}; // SCL high before a stop
  TimingLimit tBUF{"tBUF", 4.7};       // bus free from a stop to the next start
  TimingLimit tSU_DAT{"tSU:DAT", 0.25};// SDA settled before SCL rises
  double tAA = 3.5;                    // SCL low to SDA out valid (max: the model answers this late)
  double tWR = 10000;                  // write cycle (max: the model is busy this long)
};

class I2cEepromModel : public ChipModel {
 public:
  enum class Addressing { BlockBits, TwoBytes, X24C01 };

  struct Config {
    uint32_t size = 256;
    uint32_t pageSize = 8;
    Addressing addressing = Addressing::BlockBits;
    I2cTiming timing;
    // The slow part only leaves a read on a real stop condition; a start
    // after the master's no-acknowledge is not taken as a new transfer.
    bool needsStopAfterRead = false;
    std::string name = "24C02";
  };

  explicit I2cEepromModel(Config config);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  std::optional<bool> SerialOut(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }
  ChipFacts Facts() const override { return {config_.size, config_.pageSize}; }
  // C3 is the WP pin's level, not a strobe; the address register is unused.
  ControlWiring Wiring() const override { return {LineRole::Vpp, LineRole::Supply, LineRole::None}; }
  int AddressBits() const override { return 0; }

  // Fault knobs.
  void SetStuckBits(uint8_t mask, uint8_t value) { stuckMask_ = mask, stuckValue_ = value; }
  // Write cycles from the fromCycle-th on (1 = every one) never end.
  void SetNeverFinishes(bool on, int fromCycle = 1) { neverFinishes_ = on, neverFrom_ = fromCycle; }
  void SetWriteProtected(bool on) { internalWp_ = on; }
  void SetWriteCycleTicks(int64_t ticks) { writeCycleTicks_ = ticks; }

  // What happened, for tests.
  int WriteCycles() const { return writeCycles_; }
  int WritesBlockedByWp() const { return wpBlocked_; }
  int NacksWhileBusy() const { return busyNacks_; }
  const Config& Part() const { return config_; }

 protected:
  enum class Phase { Idle, Receive, AckOut, Send, AckIn };

  bool Busy(int64_t now) const { return now < busyUntil_; }
  bool ChipSda(int64_t now) const { return now >= outAt_ ? out_ : outPrev_; }
  void Drive(bool level, int64_t now, int64_t delay);
  virtual void Start(int64_t now);
  virtual void Stop(int64_t now);
  void ClockRise(bool sda, int64_t now);
  void ClockFall(int64_t now);
  void ByteReceived(int64_t now);
  uint8_t ReadCell(uint32_t a) const;

  Config config_;
  std::vector<uint8_t> mem_;

 private:
  void CheckEdges(bool scl, bool sda, int64_t now);

  int64_t aaTicks_;
  int64_t writeCycleTicks_;
  bool powered_ = false;
  bool scl_ = true, sdaMaster_ = true;
  // The chip's open-drain output: out_ from outAt_ on, outPrev_ before.
  bool out_ = true, outPrev_ = true;
  int64_t outAt_ = 0;
  // Bus edges as the chip saw them, for the timing table.
  static constexpr int64_t kLongAgo = std::numeric_limits<int64_t>::min() / 4;
  int64_t sclRiseAt_ = kLongAgo, sclFallAt_ = kLongAgo, sdaAt_ = kLongAgo, startAt_ = kLongAgo,
          stopAt_ = kLongAgo;
  bool busFree_ = false;   // a stop was the last condition
  bool shortStart_ = false;  // the last start was held too briefly (reported if a bit follows)
  int64_t shortStartTicks_ = 0;

  Phase phase_ = Phase::Idle;
  int bits_ = 0;
  uint8_t shift_ = 0;
  int byteIndex_ = 0;   // bytes received in this transfer
  bool reading_ = false;
  bool wantStop_ = false;
  uint32_t address_ = 0;     // the chip's address counter
  uint32_t highByte_ = 0;
  uint8_t sending_ = 0;
  bool masterAck_ = false;
  // Page buffer: bytes loaded since the address, committed at stop.
  std::vector<int> page_;
  uint32_t pageBase_ = 0;
  bool pageLoaded_ = false;
  int64_t busyUntil_ = 0;
  bool wpAtStop_ = false;

  uint8_t stuckMask_ = 0, stuckValue_ = 0;
  bool neverFinishes_ = false;
  int neverFrom_ = 1;
  bool internalWp_ = false;
  int writeCycles_ = 0, wpBlocked_ = 0, busyNacks_ = 0;
};

// The part of that name as its sheet describes it (nothing: no I2C part has it).
std::optional<I2cEepromModel::Config> I2cPart(std::string_view name);
// The part of that name (nullptr: no I2C part has it).
std::unique_ptr<ChipModel> MakeI2cEepromChip(std::string_view name);

}  // namespace tilvar::sim
