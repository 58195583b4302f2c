#include "sim/models/uv_eprom.h"
#include "sim/models/named_parts.h"

#include <algorithm>

namespace tilvar::sim {

UvEpromModel::UvEpromModel(EpromPart part)
    : part_(std::move(part)),
      wiring_(AddressWiring::Identity(BitsFor(part_.size))),
      cellTicks_(MicrosecondsToTicks(part_.timing.cellUs)),
      mem_(part_.size, 0xFF) {}

void UvEpromModel::Erase() {
  std::fill(mem_.begin(), mem_.end(), 0xFF);
  partial_.clear();
}

void UvEpromModel::SetStuckBit(uint32_t address, int bit, bool value) { stuck_.SetBit(address % part_.size, bit, value); }

void UvEpromModel::PowerOn(const BoardLines&, int64_t now) {
  powered_ = true;
  supplyAt_ = now;
  latched_ = 0;  // the latch comes up with no known address
}

void UvEpromModel::PowerOff(const BoardLines&, int64_t) {
  // A pulse cut by the supply leaves the cell as it was.
  pulseOn_ = false;
  powered_ = false;
}

uint32_t UvEpromModel::Address(const BoardLines& l) const {
  if (part_.pins == EpromPins::AddressLatch) return latched_;
  return wiring_.Map(l.address) % part_.size;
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
    case EpromPins::AddressLatch: return vpp ? !l.strobe() : l.strobe();  // verify /E high, read /E low
    case EpromPins::SharedOeVpp: return !vpp && l.strobe();      // Vpp on /OE: no outputs
  }
  return false;
}

void UvEpromModel::Lines(const BoardLines& l, int64_t now) {
  // The register's bits above the chip's pins move only while shifting, long
  // before any pulse: a change of the register stands for one of the pins.
  const bool addressMoved = l.address != last_.address;
  if (addressMoved) addressAt_ = now;
  if (part_.pins == EpromPins::AddressLatch && l.aux() && (addressMoved || !last_.aux())) {
    latched_ = wiring_.Map(l.address) % part_.size;
  }
  if (l.aux() && !last_.aux()) vppAt_ = now;
  if (l.busMode() && !last_.busMode()) busAt_ = now;
  const bool dataMoved = l.busMode() && last_.busMode() && l.data != last_.data;
  if (dataMoved) dataAt_ = now;
  if (l.busMode() && !last_.busMode()) dataAt_ = now;  // the board starts driving the bus
  if (pulseEndAt_ >= 0 && (dataMoved || !l.busMode())) {
    CheckTime(part_.timing.tDH, now - pulseEndAt_, "data held after the program pulse");
    pulseEndAt_ = -1;
  }
  last_ = l;

  const bool program = ProgramCondition(l);
  if (program && !pulseOn_) {
    StartPulse(l, now);
  } else if (!program && pulseOn_) {
    EndPulse(now);
  } else if (program && !pulseDisturbed_ && (l.data != pulseData_ || (addressMoved && Address(l) != pulseAddress_))) {
    // The cell being programmed and the charge it gets are those of the
    // moment: a change mid-pulse programs another cell or another value.
    pulseDisturbed_ = true;
    Violation("address or data changed during a program pulse");
  }
}

void UvEpromModel::StartPulse(const BoardLines& l, int64_t now) {
  const EpromTiming& t = part_.timing;
  CheckTime(t.tAS, now - addressAt_, "address set-up before the program pulse");
  CheckTime(t.tDS, now - dataAt_, "data set-up before the program pulse");
  CheckTime(t.tOES, now - busAt_, "/OE high before the program pulse");
  CheckTime(t.tVPS, now - vppAt_, "Vpp set-up before the program pulse");
  CheckTime(t.tVCS, now - supplyAt_, "Vcc set-up before the program pulse");
  pulseOn_ = true;
  pulseDisturbed_ = false;
  pulseStart_ = now;
  pulseAddress_ = Address(l);
  pulseData_ = l.data;
}

void UvEpromModel::EndPulse(int64_t now) {
  pulseOn_ = false;
  pulseEndAt_ = now;
  const int64_t width = now - pulseStart_;
  CheckTime(part_.timing.tPW, width, "program pulse");
  ++pulseCount_;
  if (record_) pulses_.push_back({pulseAddress_, pulseData_, pulseStart_, width});
  Apply(pulseAddress_, pulseData_, width);
}

int64_t UvEpromModel::NeedOf(uint32_t address) const {
  if (need_.empty()) return cellTicks_;
  auto it = need_.find(address);
  return it == need_.end() ? cellTicks_ : it->second;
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
  return stuck_.Read(a, mem_[a]);
}

namespace {

// The program pulse of each programming method, from the parts' sheets:
//   standard (Intel 2716/2732A, NMC27C16/27C32): tPW 45-55 ms, nominal 50 ms;
//   int_eligent (Intel 2764A..27512, NMOS): tPW 0.95-1.05 ms, nominal 1 ms;
//   Quick-Pulse / Express / Rapid (CMOS 27C64..27C040, 27C1024..27C4096,
//     M27C256B, AT27C256R, 27C512A): tPW 95-105 us, nominal 100 us;
//   50 us parts (AT27C080, AT27C800; ST's 27C400/800/160/322 likewise):
//     tPW 47.5-52.5 us, nominal 50 us.
// The set-up and hold times (tAS, tDS, tOES, tVPS, tVCS, tDH: 2 us) are the
// same on all of these sheets.
EpromTiming Standard() { return {{"tPW", 45000, 55000}, {"tAS", 2}, {"tDS", 2}, {"tOES", 2}, {"tVPS", 2}, {"tVCS", 2}, {"tDH", 2}, 50000}; }
EpromTiming Intelligent() { return {{"tPW", 950, 1050}, {"tAS", 2}, {"tDS", 2}, {"tOES", 2}, {"tVPS", 2}, {"tVCS", 2}, {"tDH", 2}, 1000}; }
EpromTiming QuickPulse() { return {{"tPW", 95, 105}, {"tAS", 2}, {"tDS", 2}, {"tOES", 2}, {"tVPS", 2}, {"tVCS", 2}, {"tDH", 2}, 100}; }
EpromTiming Rapid50() { return {{"tPW", 47.5, 52.5}, {"tAS", 2}, {"tDS", 2}, {"tOES", 2}, {"tVPS", 2}, {"tVCS", 2}, {"tDH", 2}, 50}; }

struct Part {
  const char* name;
  uint32_t size;
  EpromPins pins;
  EpromTiming (*timing)();
  bool wordWide;
  uint16_t maker = 0, device = 0;  // the electronic signature (A9 at Vid), 0: none
};

// The pin arrangement, programming method and signature of each part, from
// its data sheet.
constexpr Part kParts[] = {
    {"27C16", 2048, EpromPins::ActiveHighPgm2716, &Standard, false},
    {"27C32", 4096, EpromPins::SharedOeVpp, &Standard, false},
    {"27C64", 8192, EpromPins::SeparatePgm, &QuickPulse, false},
    {"27C128", 0x4000, EpromPins::SeparatePgm, &QuickPulse, false},
    {"27C256", 0x8000, EpromPins::CePgm, &QuickPulse, false},
    {"M87C256", 0x8000, EpromPins::AddressLatch, &QuickPulse, false},
    {"27C512", 0x10000, EpromPins::SharedOeVpp, &QuickPulse, false},
    {"27C010", 0x20000, EpromPins::SeparatePgm, &QuickPulse, false},
    {"27C020", 0x40000, EpromPins::SeparatePgm, &QuickPulse, false},
    {"27C040", 0x80000, EpromPins::CePgm, &QuickPulse, false},
    {"27C080", 0x100000, EpromPins::SharedOeVpp, &QuickPulse, false},
    {"AT27C080", 0x100000, EpromPins::SharedOeVpp, &Rapid50, false},
    {"27C1024", 0x20000, EpromPins::SeparatePgm, &QuickPulse, true},
    {"27C2048", 0x40000, EpromPins::SeparatePgm, &QuickPulse, true},
    {"27C4096", 0x80000, EpromPins::CePgm, &QuickPulse, true},
    // ST's PRESTO II part: 100 us pulses on /E, verify with /E high at Vpp.
    {"M27C4002", 0x80000, EpromPins::CePgm, &QuickPulse, true, 0x20, 0x44},
    {"27C400", 0x80000, EpromPins::CePgm, &Rapid50, true},
    {"27C800", 0x100000, EpromPins::CePgm, &Rapid50, true},
    {"27C160", 0x200000, EpromPins::CePgm, &Rapid50, true},
    {"27C322", 0x400000, EpromPins::SharedOeVpp, &Rapid50, true},
    {"2716", 2048, EpromPins::ActiveHighPgm2716, &Standard, false},
    {"2732", 4096, EpromPins::SharedOeVpp, &Standard, false},
    {"2764", 8192, EpromPins::SeparatePgm, &Intelligent, false},
    {"27128", 0x4000, EpromPins::SeparatePgm, &Intelligent, false},
    {"27256", 0x8000, EpromPins::CePgm, &Intelligent, false},
    {"27512", 0x10000, EpromPins::SharedOeVpp, &Intelligent, false},
    {"27010", 0x20000, EpromPins::SeparatePgm, &Intelligent, false},
    {"27020", 0x40000, EpromPins::SeparatePgm, &Intelligent, false},
    {"27040", 0x80000, EpromPins::CePgm, &Intelligent, false},
};

}  // namespace

std::unique_ptr<UvEpromModel> MakeUvEprom(std::string_view name) {
  const Part* p = NamedPart(kParts, name);
  if (!p) return nullptr;
  EpromPart part{p->name, p->size, p->pins, p->timing(), p->wordWide};
  part.maker = p->maker;
  part.device = p->device;
  return std::make_unique<UvEpromModel>(std::move(part));
}

std::unique_ptr<ChipModel> MakeUvEpromChip(std::string_view name) { return MakeUvEprom(name); }

}  // namespace tilvar::sim
