#include "sim/models/command_flash.h"

#include <bit>
#include <cmath>

#include "hw/clock.h"

namespace tilvar::sim {

CommandFlash::CommandFlash(std::string name, uint32_t size, bool hasVpp)
    : name_(std::move(name)),
      mem_(size, 0xFF),
      hasVpp_(hasVpp),
      wiring_(AddressWiring::Identity(std::countr_zero(size))) {}

uint8_t CommandFlash::ArrayRead(uint32_t a) const {
  uint8_t v = mem_[a & Mask()];
  if ((a & Mask()) == stuckAddress_ && stuckMask_) v = static_cast<uint8_t>((v & ~stuckMask_) | (stuckValue_ & stuckMask_));
  return v;
}

void CommandFlash::PowerOn(const BoardLines&, int64_t now) {
  powered_ = true;
  bus_ = true;
  Reset(now);
}

void CommandFlash::PowerOff(const BoardLines&, int64_t now) {
  Settle(now);
  if (vpp_) VppChanged(false, now);
  vpp_ = false;
  powered_ = false;
  Reset(now);
}

void CommandFlash::Lines(const BoardLines& l, int64_t now) {
  if (l.control == lastControl_) return;
  lastControl_ = l.control;
  Settle(now);
  const bool vpp = l.aux() && l.supply();
  if (vpp && !hasVpp_) Violation("12 V on a chip without a Vpp pin");
  if (powered_ && vpp != vpp_) {
    vpp_ = vpp;
    VppChanged(VppOn(), now);
  }
  const bool we = l.strobe();
  if (!we_ && we) {
    weFall_ = now;
    weAddress_ = wiring_.Map(l.address) & Mask();
  } else if (we_ && !we && powered_) {
    if (l.busMode()) {
      if (tWP_) CheckTime(*tWP_, now - weFall_, "a write pulse");
      if (recordWrites_) writes_.push_back({weAddress_, l.data, now});
      Write(weAddress_, l.data, now);
    } else {
      Note("write strobe with the outputs enabled ignored");
    }
  }
  we_ = we;
  const bool bus = l.busMode();
  if (!bus_ && bus && powered_ && !we) ReadCycle(wiring_.Map(l.address) & Mask(), now);
  bus_ = bus;
}

int CommandFlash::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || l.busMode() || l.strobe()) return -1;
  Settle(now);
  return Read(wiring_.Map(l.address) & Mask(), now);
}

}  // namespace tilvar::sim
