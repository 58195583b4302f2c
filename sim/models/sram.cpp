#include "sim/models/sram.h"
#include "sim/models/named_parts.h"

#include <algorithm>

namespace tilvar::sim {

SramModel::SramModel(uint32_t size, AddressWiring wiring) : SramModel(SramPart{"SRAM", size, wiring, -1, false, {}}) {}

SramModel::SramModel(SramPart part) : part_(std::move(part)), mem_(part_.size, 0x00) {}

void SramModel::SetStuckBit(uint32_t address, int bit, bool value) { stuck_.SetBit(address % part_.size, bit, value); }

int SramModel::AddressBits() const { return std::max(part_.cs2Bit + 1, part_.wiring.RegisterBits(BitsFor(part_.size))); }

void SramModel::PowerOn(const BoardLines&, int64_t) { powered_ = true; }

void SramModel::PowerOff(const BoardLines&, int64_t) {
  powered_ = false;
  if (!part_.nonVolatile) std::fill(mem_.begin(), mem_.end(), 0x00);
  strobe_ = false;
}

void SramModel::Lines(const BoardLines& l, int64_t now) {
  const bool strobe = l.strobe();
  if (powered_ && !strobe_ && strobe) strobeStart_ = now;
  if (powered_ && strobe_ && !strobe) {
    if (!l.busMode()) {
      Note("write strobe in serial mode ignored");
    } else if (Selected(l)) {
      CheckTime(part_.timing.tWP, now - strobeStart_, "/WE pulse");
      mem_[Address(l)] = l.data;
      ++writes_;
    }
  }
  strobe_ = strobe;
}

int SramModel::Bus(const BoardLines& l, int64_t) {
  if (!powered_ || l.busMode() || !Selected(l)) return -1;
  const uint32_t a = Address(l);
  return stuck_.Read(a, mem_[a]);
}

namespace {

struct Item {
  const char* name;
  uint32_t size;
  bool swap;      // 32K and up: A14 at the socket's A15, A15 at its pin 31
  int cs2Bit;
  double twpUs;
  bool nonVolatile;
};

constexpr Item kItems[] = {
    {"6116", 2048, false, -1, 0.08, false},
    {"6264", 8192, false, 13, 0.1, false},
    {"62256", 0x8000, true, -1, 0.1, false},
    {"62512", 0x10000, true, 17, 0.1, false},
    {"628128", 0x20000, true, 17, 0.1, false},
    {"DS1220", 2048, false, -1, 0.1, true},
    {"DS1225", 8192, false, -1, 0.1, true},
    {"DS1230", 0x8000, true, -1, 0.1, true},
    {"DS1245", 0x20000, true, -1, 0.1, true},
    {"DS1249", 0x40000, true, -1, 0.1, true},
};

}  // namespace

std::unique_ptr<SramModel> MakeRam(std::string_view name) {
  const Item* i = NamedPart(kItems, name);
  if (!i) return nullptr;
  SramPart p;
  p.name = i->name;
  p.size = i->size;
  int bits = 0;
  while ((1u << bits) < i->size) ++bits;
  p.wiring = AddressWiring::Identity(bits);
  if (i->swap) {
    p.wiring.Route(14, 15);
    if (bits > 15) p.wiring.Route(15, 18);
  }
  p.cs2Bit = i->cs2Bit;
  p.nonVolatile = i->nonVolatile;
  p.timing.tWP.minUs = i->twpUs;
  return std::make_unique<SramModel>(std::move(p));
}

}  // namespace tilvar::sim
