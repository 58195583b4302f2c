// What the bit-banged serial EEPROM models share: the supply, a self-timed
// write cycle, cells with stuck bits, and a data output that settles a
// data-sheet time after its clock edge.
#pragma once
#include <cstdint>
#include <limits>

#include "sim/chip_model.h"

namespace tilvar::sim {

class SerialChipModel : public ChipModel {
 public:
  // Fault knobs.
  void SetStuckBits(uint8_t mask, uint8_t value) { stuckMask_ = mask, stuckValue_ = value; }
  void SetNeverFinishes(bool on) { neverFinishes_ = on; }
  // These chips ignore the address register.
  int AddressBits() const override { return 0; }
  // Whether writes were still enabled when the supply last went off.
  bool LeftWriteEnabled() const { return leftEnabled_; }

  void PowerOff(const BoardLines&, int64_t now) override {
    if (Busy(now)) Violation("supply off during the write cycle");
    leftEnabled_ = enabled_;
    powered_ = false;
    enabled_ = false;
    busyUntil_ = 0;
  }

 protected:
  bool Busy(int64_t now) const { return now < busyUntil_; }
  void BeginCycle(int64_t now, double microseconds) {
    busyUntil_ = neverFinishes_ ? std::numeric_limits<int64_t>::max() : now + MicrosecondsToTicks(microseconds);
  }
  uint8_t Cell(uint8_t v) const { return static_cast<uint8_t>((v & ~stuckMask_) | (stuckValue_ & stuckMask_)); }
  // The output changes delayUs after now; before that it holds its old level.
  void Drive(bool level, int64_t now, double delayUs) {
    outPrev_ = Out(now);
    out_ = level;
    outAt_ = now + MicrosecondsToTicks(delayUs);
  }
  bool Out(int64_t now) const { return now >= outAt_ ? out_ : outPrev_; }
  void Float() { out_ = outPrev_ = true; }
  // A clock driven into a chip without supply (its inputs are then above Vcc).
  void CheckClockSupply(bool rising) {
    if (rising && !powered_) Violation("clock driven with the supply off");
  }

  bool powered_ = false;
  bool enabled_ = false;  // the write-enable latch (or EWEN)

 private:
  int64_t busyUntil_ = 0;
  bool neverFinishes_ = false;
  bool leftEnabled_ = false;
  uint8_t stuckMask_ = 0, stuckValue_ = 0;
  bool out_ = true, outPrev_ = true;
  int64_t outAt_ = 0;
};

}  // namespace tilvar::sim
