#include "sim/models/eeprom28.h"
#include "sim/models/named_parts.h"

#include <algorithm>
#include <bit>

namespace tilvar::sim {

Eeprom28Model::Eeprom28Model(EepromPart part)
    : part_(std::move(part)),
      cycleTicks_(MicrosecondsToTicks(part_.timing.tWC.maxUs)),
      windowTicks_(MicrosecondsToTicks(part_.timing.tBLC.maxUs)),
      mem_(part_.size, 0xFF) {}

void Eeprom28Model::PowerOn(const BoardLines&, int64_t) {
  powered_ = true;
  step_ = 0;
}

void Eeprom28Model::PowerOff(const BoardLines&, int64_t now) {
  Settle(now);
  if (busy_ || loading_) Note("supply removed during a write cycle: the bytes are lost");
  busy_ = loading_ = false;
  loads_.clear();
  powered_ = false;
  we_ = false;
  step_ = 0;
}

uint8_t Eeprom28Model::ArrayRead(uint32_t a) const { return stuck_.Read(a, mem_[a]); }

void Eeprom28Model::StartCycle(int64_t at) {
  loading_ = false;
  step_ = 0;
  if (loads_.empty()) return;
  busy_ = true;
  busyUntil_ = at + cycleTicks_;
  ++cycles_;
  cycleSizes_.push_back(static_cast<uint32_t>(loads_.size()));
  cycleStarts_.push_back(at);
}

void Eeprom28Model::Commit() {
  for (const auto& [a, d] : loads_) {
    auto it = need_.empty() ? need_.end() : need_.find(a);
    if (it != need_.end()) {
      if (it->second < 0) continue;        // never takes its data
      if (it->second > 1) {
        --it->second;
        mem_[a] = 0xFF;                   // cleared before write, then not written
        continue;
      }
    }
    mem_[a] = d;
  }
  loads_.clear();
  busy_ = false;
}

void Eeprom28Model::Settle(int64_t now) {
  if (loading_ && now - lastLoad_ > windowTicks_) StartCycle(lastLoad_ + windowTicks_);
  if (busy_ && !neverEnds_ && now >= busyUntil_) Commit();
}

void Eeprom28Model::Lines(const BoardLines& l, int64_t now) {
  if (!powered_) return;
  Settle(now);
  const bool we = l.strobe();
  if (we == we_) return;
  we_ = we;
  if (we) {
    weFall_ = now;
    weAddress_ = Address(l);
    if (weRise_ >= 0 && loading_) CheckTime(part_.timing.tWPH, now - weRise_, "/WE high between loads");
    return;
  }
  weRise_ = now;
  if (!l.busMode()) {
    Note("/WE pulse with /OE low: no write");
    return;
  }
  CheckTime(part_.timing.tWP, now - weFall_, "/WE pulse");
  Write(weAddress_, l.data, now);
}

void Eeprom28Model::Write(uint32_t a, uint8_t d, int64_t now) {
  if (busy_) {
    ++ignored_;
    Violation("write during the write cycle (tWC)");
    return;
  }
  if (part_.softwareProtection) {
    // Decoded on A0-A14, as far as the part has them.
    const uint32_t mask = std::min<uint32_t>(part_.size, 0x8000) - 1;
    static constexpr std::pair<uint32_t, uint8_t> kSequence[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}};
    if (step_ < 3 && !loading_ && (a & mask) == (kSequence[step_].first & mask) && d == kSequence[step_].second) {
      if (++step_ == 3) {
        protected_ = true;
        loading_ = true;   // the page window opens with the sequence
        page_ = UINT32_MAX;
        lastLoad_ = now;
      }
      return;
    }
    if (protected_ && step_ != 3) {
      ++ignored_;
      step_ = 0;
      Note("write ignored: software data protection is on");
      return;
    }
  }
  Load(a, d, now);
}

void Eeprom28Model::Load(uint32_t a, uint8_t d, int64_t now) {
  const uint32_t page = a / part_.pageSize;
  if (!loading_ || page_ == UINT32_MAX) {
    loading_ = true;
    page_ = page;
  } else if (page != page_) {
    Violation("byte loaded outside the page being loaded");
    return;
  }
  loads_.emplace_back(a, d);
  lastData_ = d;
  lastLoad_ = now;
  if (part_.pageSize == 1) StartCycle(now);
}

int Eeprom28Model::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || l.busMode()) return -1;
  Settle(now);
  const uint32_t a = Address(l);
  if (busy_ || loading_) {
    // DATA polling: I/O7 inverted, I/O6 toggling on every read.
    toggle_ = !toggle_;
    return (~lastData_ & 0x80) | (toggle_ ? 0x40 : 0x00) | (ArrayRead(a) & 0x3F);
  }
  return ArrayRead(a);
}

namespace {

struct Item {
  const char* name;
  uint32_t size;
  uint32_t page;
  double twcUs;     // the sheet's maximum write cycle
  double twpUs;     // the sheet's minimum /WE pulse
  bool a14FromBit15;
  bool softwareProtection;
};

// From the data sheets: AT28C16/17 (and the 28C16/28C16A of other makers)
// and the 28C64 write in 1 ms at most; the Xicor/Exel NMOS parts and the
// 32-pin 28C parts in 10 ms; the AT28C/CAT28C page parts in 10 ms with a
// 150 us byte-load window.
constexpr Item kItems[] = {
    {"28C64", 0x2000, 1, 1000, 0.1, false, false},
    {"28C128", 0x4000, 64, 10000, 0.1, false, false},
    {"28C256", 0x8000, 64, 10000, 0.1, true, false},
    {"28C512", 0x10000, 128, 10000, 0.1, false, false},
    {"28C010", 0x20000, 128, 10000, 0.1, false, false},
    {"28C020", 0x40000, 256, 10000, 0.1, false, false},
    {"28C040", 0x80000, 256, 10000, 0.1, false, false},
    {"28C16A", 0x800, 1, 1000, 0.1, false, false},
    {"28C16", 0x800, 1, 1000, 0.1, false, false},
    {"AT28C17", 0x800, 1, 1000, 0.1, false, false},
    {"AT28C16", 0x800, 1, 1000, 0.1, false, false},
    {"XLS2816", 0x800, 16, 10000, 0.15, false, false},
    {"XLS2864", 0x2000, 16, 10000, 0.15, false, false},
    {"X2804", 0x200, 1, 10000, 0.15, false, false},
    {"X2808", 0x400, 1, 10000, 0.15, false, false},
    {"AT28C64B", 0x2000, 64, 10000, 0.1, false, true},
    {"CAT28C64B", 0x2000, 64, 10000, 0.1, false, true},
    {"AT28C256", 0x8000, 64, 10000, 0.1, true, true},
    {"AT28C512", 0x10000, 128, 10000, 0.1, false, true},
    {"CAT28C512", 0x10000, 128, 10000, 0.1, false, true},
    {"AT28C010", 0x20000, 128, 10000, 0.1, false, true},
    {"AT28C020", 0x40000, 256, 10000, 0.1, false, true},
    {"AT28C040", 0x80000, 256, 10000, 0.1, false, true},
};

}  // namespace

std::unique_ptr<Eeprom28Model> MakeEeprom28(std::string_view name) {
  const Item* i = NamedPart(kItems, name);
  if (!i) return nullptr;
  EepromPart p;
  p.name = i->name;
  p.size = i->size;
  p.pageSize = i->page;
  p.softwareProtection = i->softwareProtection;
  p.timing.tWC.maxUs = i->twcUs;
  p.timing.tWP.minUs = i->twpUs;
  const int bits = BitsFor(i->size);
  p.wiring = AddressWiring::Identity(bits);
  // Pin 1 of the 28-pin 28C256 (A14) sits where the socket has A15.
  if (i->a14FromBit15) p.wiring.Route(14, 15);
  return std::make_unique<Eeprom28Model>(std::move(p));
}

}  // namespace tilvar::sim
