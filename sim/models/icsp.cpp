#include "sim/models/icsp.h"

namespace tilvar::sim {

void IcspModel::PowerOn(const BoardLines&, int64_t now) {
  powered_ = true;
  inMode_ = false;
  poweredAt_ = now;
}

void IcspModel::Lines(const BoardLines& l, int64_t now) {
  const bool vpp = l.aux();
  if (vpp && !vpp_) {
    if (!powered_) {
      Note("MCLR at Vpp without VDD");
    } else if (l.d0() || l.d1()) {
      Violation("RB6/RB7 not held low while MCLR rises to Vpp");
    } else {
      Enter(now);
    }
  } else if (!vpp && vpp_ && inMode_) {
    Leave(now);
    inMode_ = false;
    out_ = true;
  }
  vpp_ = vpp;
  const bool clk = l.d1();
  if (inMode_ && powered_) {
    if (clk && !clk_) {
      Rise(now);
    } else if (!clk && clk_) {
      Fall(l.d0(), now);
    }
  }
  clk_ = clk;
}

}  // namespace tilvar::sim
