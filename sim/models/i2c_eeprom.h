// A two-wire serial EEPROM in the 8-pin position: 24C01A..24C16 (block bits in
// the device byte, one word-address byte), 24C32..24C512 (two word-address
// bytes) and the X24C01 (no device byte: the first byte is the 7-bit address
// and the read/write bit). SDA is the data register's bit 0 wired-AND with the
// chip's open-drain output, SCL bit 1; the chip's SDA is read inverted on
// status bit 7; WP is high while control bit 3 is cleared.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/chip_model.h"

namespace tilvar::sim {

class I2cEepromModel final : public ChipModel {
 public:
  enum class Addressing { BlockBits, TwoBytes, X24C01 };

  struct Config {
    uint32_t size = 256;
    uint32_t pageSize = 8;
    Addressing addressing = Addressing::BlockBits;
    int64_t writeCycleTicks = 5966;   // tWR, 5 ms
    // Clock-to-output time of the acknowledge bit. The slow SDE2526 answers
    // about 20 us after SCL falls, so a master sampling earlier sees no ACK.
    int64_t ackDelayTicks = 1;
    // The slow part only leaves a read on a real stop condition; a start
    // after the master's no-acknowledge is not taken as a new transfer.
    bool needsStopAfterRead = false;
    const char* name = "24C02";
  };

  explicit I2cEepromModel(Config config);

  void PowerOn(int64_t now) override;
  void PowerOff(int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  std::optional<bool> SerialOut(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }

  // Fault knobs.
  void SetStuckBits(uint8_t mask, uint8_t value) { stuckMask_ = mask, stuckValue_ = value; }
  // Write cycles from the fromCycle-th on (1 = every one) never end.
  void SetNeverFinishes(bool on, int fromCycle = 1) { neverFinishes_ = on, neverFrom_ = fromCycle; }
  void SetWriteProtected(bool on) { internalWp_ = on; }
  void SetWriteCycleTicks(int64_t ticks) { config_.writeCycleTicks = ticks; }

  // What happened, for tests.
  int WriteCycles() const { return writeCycles_; }
  int WritesBlockedByWp() const { return wpBlocked_; }
  int NacksWhileBusy() const { return busyNacks_; }

 private:
  enum class Phase { Idle, Receive, AckOut, Send, AckIn };

  bool Busy(int64_t now);
  bool ChipSda(int64_t now) const { return now >= outAt_ ? out_ : outPrev_; }
  void Drive(bool level, int64_t now, int64_t delay);
  void Start(int64_t now);
  void Stop(int64_t now);
  void ClockRise(bool sda, int64_t now);
  void ClockFall(int64_t now);
  void ByteReceived(int64_t now);
  uint8_t ReadCell(uint32_t a) const;
  uint32_t Mask() const { return config_.size - 1; }

  Config config_;
  std::vector<uint8_t> mem_;
  bool powered_ = false;
  bool scl_ = true, sdaMaster_ = true;
  // The chip's open-drain output: out_ from outAt_ on, outPrev_ before.
  bool out_ = true, outPrev_ = true;
  int64_t outAt_ = 0;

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

}  // namespace tilvar::sim

namespace tilvar::sim {
// The part an I2C menu item (DeviceType 1, 2, 40 and its Tag) stands for.
I2cEepromModel::Config I2cPartConfig(int32_t deviceType, int32_t tag, uint32_t size);
}  // namespace tilvar::sim
