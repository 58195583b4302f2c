// What the bit-banged serial EEPROM models share: the supply, a self-timed
// write cycle, cells with stuck bits, and a data output that settles a
// data-sheet time after its clock edge.
#pragma once
#include <cstdint>
#include <limits>

#include "sim/chip_model.h"

namespace tilvar::sim {

// The lines, as every one of these chips sits in the 8-pin position: data in
// = NOT data bit 0, clock = data bit 1, chip select on control bit 3 (its
// active level given by the chip), data out read inverted on status bit 7.
class SerialChipModel : public ChipModel {
 public:
  explicit SerialChipModel(bool selectWithC3Set) : selectWithC3Set_(selectWithC3Set) {}

  // Control bit 3 is the chip select, held for a whole instruction.
  ControlWiring Wiring() const final { return {LineRole::Vpp, LineRole::Supply, LineRole::ChipSelect}; }
  // Edges of the select and the clock, with the supply on, go to the chip.
  void Lines(const BoardLines& l, int64_t now) final {
    const bool cs = l.strobe() == selectWithC3Set_, sk = l.d1(), di = !l.d0();
    if (di != di_) {
      di_ = di;
      diAt_ = now;
    }
    if (cs != cs_) {
      cs_ = cs;
      csAt_ = now;
      if (powered_) cs ? Select(now) : Deselect(now);
    }
    if (sk != sk_) {
      sk_ = sk;
      CheckClockSupply(sk);
      if (powered_ && cs_) sk ? ClockRise(now) : ClockFall(now);
      skAt_ = now;
    }
  }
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
  virtual void Select(int64_t now) = 0;
  virtual void Deselect(int64_t now) = 0;
  // The clock's edges while selected; skAt_ still holds the previous edge.
  virtual void ClockRise(int64_t now) = 0;
  virtual void ClockFall(int64_t now) = 0;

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
  bool cs_ = false, sk_ = false, di_ = false;  // select active, clock high, a 1 on data in
  int64_t csAt_ = 0, skAt_ = 0, diAt_ = 0;     // when each last changed

 private:
  bool selectWithC3Set_;
  int64_t busyUntil_ = 0;
  bool neverFinishes_ = false;
  bool leftEnabled_ = false;
  uint8_t stuckMask_ = 0, stuckValue_ = 0;
  bool out_ = true, outPrev_ = true;
  int64_t outAt_ = 0;
};

}  // namespace tilvar::sim
