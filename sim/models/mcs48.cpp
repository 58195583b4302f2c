#include "sim/models/mcs48.h"
#include "sim/models/named_parts.h"

namespace tilvar::sim {

Mcs48Model::Mcs48Model(std::string name, uint32_t size, bool rom)
    : name_(std::move(name)), rom_(rom), mem_(size, rom ? 0xFF : 0x00), pulses_(mem_.size(), 0) {}

namespace {

// The parts by name: program memory, and whether it is mask ROM (the 8748H
// family is EPROM or OTP; the 8048AH family and the 8041AH/8042AH UPI parts
// come programmed from the factory).
struct Mcs48Part {
  const char* name;
  uint32_t size;
  bool rom;
};
constexpr Mcs48Part kParts[] = {
    {"D8748H", 1024, false}, {"D8749H", 2048, false}, {"D8742H", 2048, false},  {"P8748H", 1024, false},
    {"P8749H", 2048, false}, {"P8741H", 1024, false}, {"P8742H", 2048, false},  {"P8048AH", 1024, true},
    {"P8049AH", 2048, true}, {"P8050AH", 4096, true}, {"P8041AH", 1024, true}, {"P8042AH", 2048, true},
};

}  // namespace

std::unique_ptr<ChipModel> MakeMcs48Chip(std::string_view name) {
  const Mcs48Part* p = NamedPart(kParts, name);
  return p ? std::make_unique<Mcs48Model>(p->name, p->size, p->rom) : nullptr;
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
