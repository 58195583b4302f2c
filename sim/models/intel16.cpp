#include "sim/models/intel16.h"

#include <algorithm>

#include "sim/models/named_parts.h"

namespace tilvar::sim {

const TimingLimit Intel16Model::kTWLWH{"tWLWH", 0.07, 0};
const TimingLimit Intel16Model::kTWHWL{"tWHWL", 0.03, 0};
const TimingLimit Intel16Model::kTWHQV1{"tWHQV1", 22, 200};
const TimingLimit Intel16Model::kTWHQV2{"tWHQV2", 500'000, 4'000'000};
const TimingLimit Intel16Model::kTWHQV3{"tWHQV3", 1'000'000, 5'000'000};

namespace {

constexpr uint32_t kParameterWords = 0x1000;
constexpr uint32_t kMainWords = 0x8000;
constexpr uint32_t kLaneSelect = 0x100000;  // the EPROM adapter's re-wired A19

}  // namespace

Intel16Model::Intel16Model(Intel16Part part, Intel16Adapter adapter)
    : part_(std::move(part)), adapter_(adapter), mem_(size_t{part_.words} * 2, 0xFF) {
  // Eight parameter blocks at one end, main blocks for the rest.
  const uint32_t mainBlocks = (part_.words - 8 * kParameterWords) / kMainWords;
  uint32_t at = 0;
  auto run = [&](uint32_t count, uint32_t words) {
    for (uint32_t k = 0; k < count; ++k, at += words) blocks_.push_back(at);
  };
  if (part_.top) {
    run(mainBlocks, kMainWords);
    run(8, kParameterWords);
  } else {
    run(8, kParameterWords);
    run(mainBlocks, kMainWords);
  }
  blockErases_.assign(blocks_.size(), 0);
  locked_.assign(blocks_.size(), part_.c3);
}

ControlWiring Intel16Model::Wiring() const {
  if (adapter_ == Intel16Adapter::Tsop48) return WordLanes::Wiring();
  ControlWiring w;
  w.c0 = LineRole::None;  // the modification leaves the EPROM's Vpp pin unconnected
  return w;
}

int Intel16Model::AddressBits() const {
  const int bits = BitsFor(part_.words);
  return adapter_ == Intel16Adapter::Tsop48 ? bits : 21;
}

uint32_t Intel16Model::WordAddress(uint32_t reg) const {
  const uint32_t pins = (1u << BitsFor(part_.words)) - 1;
  return (adapter_ == Intel16Adapter::Tsop48 ? reg : reg >> 1) & pins;
}

int Intel16Model::LaneOf(uint32_t reg) const { return (reg & kLaneSelect) ? static_cast<int>(reg & 1) : 0; }

int Intel16Model::BlockOf(uint32_t word) const {
  const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), word);
  return static_cast<int>(it - blocks_.begin()) - 1;
}

bool Intel16Model::LockedDown(int block) const {
  return std::find(lockedDown_.begin(), lockedDown_.end(), block) != lockedDown_.end();
}

uint16_t Intel16Model::Word(uint32_t w) const {
  uint16_t v = static_cast<uint16_t>(mem_[size_t{w} * 2] | mem_[size_t{w} * 2 + 1] << 8);
  if (w == stuckWord_ && stuckMask_) v = static_cast<uint16_t>((v & ~stuckMask_) | (stuckValue_ & stuckMask_));
  return v;
}

void Intel16Model::Reset() {
  if (busy_ != Busy::None) Note("supply removed during a program or erase");
  busy_ = Busy::None;
  mode_ = Mode::Array;
  pending_ = Pending::None;
  sr_ = 0x80;
  // Full protection at power-up: every C3 block locked again.
  std::fill(locked_.begin(), locked_.end(), part_.c3);
  lanes_.Reset();
}

void Intel16Model::PowerOn(const BoardLines&, int64_t) {
  powered_ = true;
  Reset();
}

void Intel16Model::PowerOff(const BoardLines&, int64_t now) {
  Settle(now);
  powered_ = false;
  Reset();
}

void Intel16Model::Settle(int64_t now) {
  if (busy_ == Busy::None || neverReady_ || now < busyUntil_) return;
  if (busyFails_) {
    sr_ |= busy_ == Busy::Program ? 0x10 : 0x20;
  } else if (busy_ == Busy::Program) {
    mem_[size_t{busyWord_} * 2] &= static_cast<uint8_t>(busyData_);
    mem_[size_t{busyWord_} * 2 + 1] &= static_cast<uint8_t>(busyData_ >> 8);
  } else {
    const int b = BlockOf(busyWord_);
    const size_t start = blocks_[static_cast<size_t>(b)];
    const size_t end = static_cast<size_t>(b) + 1 < blocks_.size() ? blocks_[static_cast<size_t>(b) + 1] : part_.words;
    std::fill(mem_.begin() + static_cast<std::ptrdiff_t>(start * 2), mem_.begin() + static_cast<std::ptrdiff_t>(end * 2),
              0xFF);
    ++blockErases_[static_cast<size_t>(b)];
  }
  busy_ = Busy::None;
}

void Intel16Model::Lines(const BoardLines& l, int64_t now) {
  if (adapter_ == Intel16Adapter::Tsop48) lanes_.Lines(l);
  if (l.control == lastControl_) return;
  lastControl_ = l.control;
  Settle(now);
  const bool we = l.strobe();
  if (!we_ && we) {
    if (weRise_ >= 0 && powered_) CheckTime(kTWHWL, now - weRise_, "the gap between write pulses");
    weFall_ = now;
    weWord_ = WordAddress(l.address);
  } else if (we_ && !we && powered_ && !absent_) {
    weRise_ = now;
    if (l.busMode()) {
      CheckTime(kTWLWH, now - weFall_, "a write pulse");
      uint16_t data = 0;
      if (adapter_ == Intel16Adapter::Tsop48) {
        data = lanes_.Word(l);
      } else {
        // The lane not driven floats to the pull-ups.
        data = LaneOf(l.address) ? static_cast<uint16_t>(l.data << 8 | 0xFF) : static_cast<uint16_t>(0xFF00 | l.data);
      }
      Write(weWord_, data, now);
    } else {
      Note("write strobe with the outputs enabled ignored");
    }
  }
  we_ = we;
}

int Intel16Model::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || absent_ || l.busMode() || l.strobe()) return -1;
  Settle(now);
  const int word = Read(WordAddress(l.address));
  if (adapter_ == Intel16Adapter::Tsop48) return WordLanes::Lane(word, l);
  return LaneOf(l.address) ? (word >> 8) & 0xFF : word & 0xFF;
}

void Intel16Model::Write(uint32_t w, uint16_t data, int64_t now) {
  if (busy_ != Busy::None) {
    Violation("write while the write state machine is busy");
    return;
  }
  const uint8_t command = static_cast<uint8_t>(data);  // DQ8-DQ15 are not read for commands
  const Pending pending = pending_;
  pending_ = Pending::None;
  const int block = BlockOf(w);
  switch (pending) {
    case Pending::Program:
    case Pending::Erase: {
      mode_ = Mode::Status;
      const bool program = pending == Pending::Program;
      const uint8_t error = program ? 0x10 : 0x20;
      if (!program && command != 0xD0) {
        sr_ |= 0x30;  // command sequence error
        return;
      }
      if (vppLow_) {
        sr_ |= static_cast<uint8_t>(0x08 | error);
        return;
      }
      if (locked_[static_cast<size_t>(block)]) {
        sr_ |= static_cast<uint8_t>(0x02 | error);
        return;
      }
      int& errors = program ? programErrors_ : eraseErrors_;
      busyFails_ = errors != 0;
      if (errors > 0) --errors;
      busy_ = program ? Busy::Program : Busy::Erase;
      busyWord_ = w;
      busyData_ = data;
      double us = kTWHQV1.minUs;
      if (!program) {
        const bool parameter = (static_cast<size_t>(block) + 1 < blocks_.size() ? blocks_[static_cast<size_t>(block) + 1]
                                                                                 : part_.words) -
                                   blocks_[static_cast<size_t>(block)] ==
                               kParameterWords;
        us = eraseUs_ > 0 ? eraseUs_ : parameter ? kTWHQV2.minUs : kTWHQV3.minUs;
      }
      busyUntil_ = now + MicrosecondsToTicks(us);
      if (program) ++programOps_;
      return;
    }
    case Pending::Lock:
      switch (command) {
        case 0xD0:
          if (!LockedDown(block)) locked_[static_cast<size_t>(block)] = false;
          break;
        case 0x01:
        case 0x2F: locked_[static_cast<size_t>(block)] = true; break;
        default: sr_ |= 0x30; mode_ = Mode::Status; break;
      }
      return;
    case Pending::None: break;
  }
  if (WsmCommand(command, mode_, pending_, sr_)) return;
  if (command == 0x60 && part_.c3) {
    pending_ = Pending::Lock;
    return;
  }
  Note("unknown command ignored");
}

int Intel16Model::Read(uint32_t w) const {
  switch (mode_) {
    case Mode::Status: return busy_ != Busy::None ? (sr_ & 0x7F) : (sr_ | 0x80);
    case Mode::Id: {
      if (w == 0) return part_.maker;
      if (w == 1) return part_.device;
      // Block base + 2: the block's lock configuration.
      const int b = BlockOf(w);
      if (part_.c3 && w == blocks_[static_cast<size_t>(b)] + 2)
        return (locked_[static_cast<size_t>(b)] ? 1 : 0) | (LockedDown(b) ? 2 : 0);
      return 0;
    }
    case Mode::Array: break;
  }
  return Word(w);
}

// ---------------------------------------------------------------------------

namespace {

// The parts by name, from their sheets: words, device code, boot end,
// locking; each in the TSOP48 adapter.
struct Known {
  const char* name;
  uint32_t words;
  uint16_t device;
  bool top, c3;
};
constexpr Known kParts[] = {
    {"28F400B3-T", 0x40000, 0x8894, true, false},  {"28F400B3-B", 0x40000, 0x8895, false, false},
    {"28F800B3-T", 0x80000, 0x8892, true, false},  {"28F800B3-B", 0x80000, 0x8893, false, false},
    {"28F160B3-T", 0x100000, 0x8890, true, false}, {"28F160B3-B", 0x100000, 0x8891, false, false},
    {"28F800C3-T", 0x80000, 0x88C0, true, true},   {"28F800C3-B", 0x80000, 0x88C1, false, true},
    {"28F160C3-T", 0x100000, 0x88C2, true, true},  {"28F160C3-B", 0x100000, 0x88C3, false, true},
    {"28F320C3-T", 0x200000, 0x88C4, true, true},  {"28F320C3-B", 0x200000, 0x88C5, false, true},
};

// The modified EPROM adapter's chips: its modification serves the 8-Mbit C3
// parts only.
struct OnEpromAdapter {
  const char* name;
  const char* part;
};
constexpr OnEpromAdapter kOnEpromAdapter[] = {
    {"i28F800C3B", "28F800C3-B"},
};

std::unique_ptr<Intel16Model> Make(std::string_view name, std::string_view part, Intel16Adapter adapter) {
  const Known* k = NamedPart(kParts, part);
  if (!k) return nullptr;
  return std::make_unique<Intel16Model>(Intel16Part{std::string(name), k->words, 0x0089, k->device, k->top, k->c3},
                                        adapter);
}

}  // namespace

std::unique_ptr<Intel16Model> MakeIntel16(std::string_view name) {
  if (const OnEpromAdapter* c = NamedPart(kOnEpromAdapter, name))
    return Make(name, c->part, Intel16Adapter::EpromByteLanes);
  return Make(name, name, Intel16Adapter::Tsop48);
}

std::unique_ptr<ChipModel> MakeBoot16Chip(std::string_view name) { return MakeIntel16(name); }

}  // namespace tilvar::sim
