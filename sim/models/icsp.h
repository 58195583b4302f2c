// What every PIC makes of the ICSP lines: RB7/PGD is the data register's bit
// 0 wired-AND with the chip's output, RB6/PGC bit 1, MCLR at Vpp while
// control bit 0 is cleared. MCLR rising to Vpp with VDD on and both lines
// low enters programming mode; in it, the clock's edges are the protocol's.
#pragma once
#include <cstdint>
#include <optional>

#include "sim/chip_model.h"

namespace tilvar::sim {

class IcspModel : public ChipModel {
 public:
  void PowerOn(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) final;
  std::optional<bool> SerialOut(const BoardLines& lines, int64_t) override { return lines.d0() && out_; }

 protected:
  // Programming mode entered; left by MCLR falling (the supply still on).
  virtual void Enter(int64_t now) = 0;
  virtual void Leave(int64_t now) = 0;
  // The clock's edges in programming mode (fall: with the data line's level).
  virtual void Rise(int64_t now) = 0;
  virtual void Fall(bool data, int64_t now) = 0;

  bool powered_ = false;
  bool inMode_ = false;
  int64_t poweredAt_ = 0;
  bool out_ = true;  // the chip's data output (true: released)

 private:
  bool vpp_ = false;
  bool clk_ = false;
};

}  // namespace tilvar::sim
