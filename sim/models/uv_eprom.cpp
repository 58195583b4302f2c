#include "sim/models/uv_eprom.h"

#include <algorithm>
#include <bit>

namespace tilvar::sim {

UvEpromModel::UvEpromModel(EpromPart part)
    : part_(std::move(part)),
      wiring_(AddressWiring::Identity(std::countr_zero(part_.size))),
      mem_(part_.size, 0xFF) {}

void UvEpromModel::Erase() {
  std::fill(mem_.begin(), mem_.end(), 0xFF);
  partial_.clear();
}

void UvEpromModel::SetStuckBit(uint32_t address, int bit, bool value) {
  auto& [mask, val] = stuck_[address & Mask()];
  mask = static_cast<uint8_t>(mask | (1u << bit));
  val = value ? static_cast<uint8_t>(val | (1u << bit)) : static_cast<uint8_t>(val & ~(1u << bit));
}

void UvEpromModel::PowerOn(int64_t) {
  powered_ = true;
  latched_ = 0;  // the latch comes up with no known address
}

void UvEpromModel::PowerOff(int64_t) {
  // A pulse cut by the supply leaves the cell as it was.
  pulseOn_ = false;
  powered_ = false;
}

uint32_t UvEpromModel::Address(const BoardLines& l) const {
  if (part_.pins == EpromPins::AddressLatch) return latched_;
  return wiring_.Map(l.address) & Mask();
}

bool UvEpromModel::ProgramCondition(const BoardLines& l) const {
  // Programming needs Vcc, Vpp, the outputs off with the board's data on the
  // bus, and the program pin active.
  if (!powered_ || !l.supply() || !l.aux() || !l.busMode()) return false;
  if (part_.pins == EpromPins::ActiveHighPgm2716) return !l.strobe();
  return l.strobe();
}

bool UvEpromModel::OutputsOn(const BoardLines& l) const {
  if (!powered_ || !l.supply() || l.busMode()) return false;  // /OE high
  const bool vpp = l.aux();
  switch (part_.pins) {
    case EpromPins::ActiveHighPgm2716: return l.strobe();        // /CE/PGM low: read or verify
    case EpromPins::SeparatePgm: return !l.strobe();             // /PGM high
    case EpromPins::CePgm:
    case EpromPins::AddressLatch: return vpp || l.strobe();      // verify at Vpp, read with /CE low
    case EpromPins::SharedOeVpp: return !vpp && l.strobe();      // Vpp on /OE: no outputs
  }
  return false;
}

void UvEpromModel::Lines(const BoardLines& l, int64_t now) {
  if (part_.pins == EpromPins::AddressLatch && l.aux()) latched_ = wiring_.Map(l.address) & Mask();
  const bool program = ProgramCondition(l);
  if (program && !pulseOn_) {
    pulseOn_ = true;
    pulseStart_ = now;
    pulseAddress_ = Address(l);
    pulseData_ = l.data;
  } else if (!program && pulseOn_) {
    EndPulse(now);
  } else if (program && (l.data != pulseData_ || Address(l) != pulseAddress_)) {
    Note("address or data changed during a program pulse");
  }
}

void UvEpromModel::EndPulse(int64_t now) {
  pulseOn_ = false;
  const int64_t width = now - pulseStart_;
  ++pulseCount_;
  if (record_) pulses_.push_back({pulseAddress_, pulseData_, pulseStart_, width});
  Apply(pulseAddress_, pulseData_, width);
}

int64_t UvEpromModel::NeedOf(uint32_t address) const {
  if (need_.empty()) return part_.cellTicks;
  auto it = need_.find(address);
  return it == need_.end() ? part_.cellTicks : it->second;
}

void UvEpromModel::Apply(uint32_t address, uint8_t data, int64_t width) {
  uint8_t& cell = mem_[address];
  const uint8_t target = static_cast<uint8_t>(cell & ~data);  // bits this pulse may clear
  if (!target) return;
  const int64_t need = NeedOf(address);
  auto it = partial_.empty() ? partial_.end() : partial_.find(address);
  if (it == partial_.end()) {
    if (width >= need) {
      cell &= data;
      return;
    }
    it = partial_.emplace(address, std::array<int64_t, 8>{}).first;
  }
  auto& acc = it->second;
  bool pending = false;
  for (int b = 0; b < 8; ++b) {
    if (target & (1u << b)) {
      acc[b] = need == INT64_MAX ? 0 : acc[b] + width;
      if (need != INT64_MAX && acc[b] >= need) {
        cell = static_cast<uint8_t>(cell & ~(1u << b));
        acc[b] = 0;
      }
    }
    if (acc[b] != 0) pending = true;
  }
  if (!pending) partial_.erase(it);
}

int UvEpromModel::Bus(const BoardLines& l, int64_t) {
  if (!OutputsOn(l)) return -1;
  const uint32_t a = Address(l);
  uint8_t v = mem_[a];
  if (!stuck_.empty()) {
    auto it = stuck_.find(a);
    if (it != stuck_.end()) v = static_cast<uint8_t>((v & ~it->second.first) | it->second.second);
  }
  return v;
}

namespace {

struct Part {
  int32_t type;
  int32_t tag;
  const char* name;
  uint32_t size;
  EpromPins pins;
  bool wordWide;
};

// The pin arrangement of each menu item's part, from its data sheet.
constexpr Part kParts[] = {
    {0, 215, "27C16", 2048, EpromPins::ActiveHighPgm2716, false},
    {0, 201, "27C32", 4096, EpromPins::SharedOeVpp, false},
    {0, 202, "27C64", 8192, EpromPins::SeparatePgm, false},
    {0, 203, "27C128", 0x4000, EpromPins::SeparatePgm, false},
    {0, 204, "27C256", 0x8000, EpromPins::CePgm, false},
    {33, 501, "M87C256", 0x8000, EpromPins::AddressLatch, false},
    {0, 205, "27C512", 0x10000, EpromPins::SharedOeVpp, false},
    {0, 206, "27C010", 0x20000, EpromPins::SeparatePgm, false},
    {0, 207, "27C020", 0x40000, EpromPins::SeparatePgm, false},
    {0, 208, "27C040", 0x80000, EpromPins::CePgm, false},
    {0, 209, "27C080", 0x100000, EpromPins::SharedOeVpp, false},
    {0, 210, "AT27C080", 0x100000, EpromPins::SharedOeVpp, false},
    {0, 301, "27C1024", 0x20000, EpromPins::SeparatePgm, true},
    {0, 302, "27C2048", 0x40000, EpromPins::SeparatePgm, true},
    {0, 303, "27C4096", 0x80000, EpromPins::CePgm, true},
    {0, 401, "27C400", 0x80000, EpromPins::CePgm, true},
    {0, 402, "27C800", 0x100000, EpromPins::CePgm, true},
    {0, 403, "27C160", 0x200000, EpromPins::CePgm, true},
    {0, 404, "27C322", 0x400000, EpromPins::SharedOeVpp, true},
    {13, 101, "2716", 2048, EpromPins::ActiveHighPgm2716, false},
    {13, 102, "2732", 4096, EpromPins::SharedOeVpp, false},
    {13, 103, "2764", 8192, EpromPins::SeparatePgm, false},
    {13, 104, "27128", 0x4000, EpromPins::SeparatePgm, false},
    {13, 105, "27256", 0x8000, EpromPins::CePgm, false},
    {13, 106, "27512", 0x10000, EpromPins::SharedOeVpp, false},
    {13, 107, "27010", 0x20000, EpromPins::SeparatePgm, false},
    {13, 108, "27020", 0x40000, EpromPins::SeparatePgm, false},
    {13, 109, "27040", 0x80000, EpromPins::CePgm, false},
};

// Typical programming time of a cell: CMOS quick-pulse parts about 100 us
// pulses (the 50 us parts half that), NMOS parts 1 ms, the NMOS 2716 tens of ms.
int64_t CellTicks(const Part& p) {
  if (p.type == 13) return p.size == 2048 ? 40000 : 1000;
  if (p.size == 0x100000 && !p.wordWide) return 50;
  return 100;
}

}  // namespace

std::unique_ptr<UvEpromModel> MakeUvEprom(int32_t deviceType, int32_t tag) {
  for (const Part& p : kParts) {
    if (p.tag == tag && (p.type == deviceType || (deviceType == 0 && p.type == 33))) {
      return std::make_unique<UvEpromModel>(EpromPart{p.name, p.size, p.pins, CellTicks(p), p.wordWide});
    }
  }
  return nullptr;
}

}  // namespace tilvar::sim
