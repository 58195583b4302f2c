#include "sim/models/mcs48.h"

namespace tilvar::sim {

Mcs48Model::Mcs48Model(uint32_t size, bool rom)
    : rom_(rom), mem_(size ? size : 1024, rom ? 0xFF : 0x00), pulses_(mem_.size(), 0) {
  const uint32_t s = static_cast<uint32_t>(mem_.size());
  name_ = rom ? (s <= 1024 ? "P8048AH" : s <= 2048 ? "P8049AH" : "P8050AH") : (s <= 1024 ? "D8748H" : "D8749H");
}

void Mcs48Model::Lines(const BoardLines& l, int64_t now) {
  if (l.supply() != powered_) {
    powered_ = l.supply();
    prog_ = false;
    awaitLow_ = false;
  }
  const bool controlWrite = l.control != control_;
  control_ = l.control;
  // Address-register clocks (serial mode, D0 rising): a new address follows.
  if (!l.busMode() && l.d0() && !d0_) awaitLow_ = true;
  d0_ = l.d0();
  high_ = l.address & 0x1F;
  if (!powered_) return;
  if (l.busMode() && !controlWrite) {
    if (awaitLow_) {
      low_ = l.data;
      awaitLow_ = false;
    }
    if (l.data != bus_) busAt_ = now;
    bus_ = l.data;
  }
  const bool programMode = l.aux();
  const bool prog = programMode && !l.strobe() && l.busMode();
  if (prog && !prog_) {
    prog_ = true;
    progAt_ = now;
    progAddress_ = Address();
    progData_ = bus_;
    if (high_ & 0x10) Note("PROG with T0 high (verify mode)");
    CheckTime(tDW, now - busAt_, "PROG after data");
  } else if (prog && prog_) {
    if (Address() != progAddress_ || bus_ != progData_) Violation("address or data changed while PROG is high");
  } else if (!prog && prog_) {
    prog_ = false;
    if (high_ & 0x10) return;
    ++pulsesTotal_;
    CheckTime(tPW, now - progAt_, "program pulse");
    if (rom_) {
      Note("mask-ROM part: PROG ignored");
      return;
    }
    uint8_t& n = pulses_[progAddress_];
    if (n < 255) ++n;
    if (n >= pulsesNeeded_) mem_[progAddress_] |= progData_;
  }
}

int Mcs48Model::Bus(const BoardLines& l, int64_t) {
  if (!powered_ || l.busMode() || !l.aux() || !(high_ & 0x10)) return -1;
  const uint8_t v = mem_[Address()];
  return (v & ~stuckMask_) | (stuckValue_ & stuckMask_);
}

}  // namespace tilvar::sim
