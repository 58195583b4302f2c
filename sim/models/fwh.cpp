#include "sim/models/fwh.h"

#include <algorithm>

#include "sim/models/named_parts.h"

namespace tilvar::sim {

const TimingLimit FwhModel::kTRST{"TRST", 1.0};
const TimingLimit FwhModel::kTAS{"TAS", 0.05};
const TimingLimit FwhModel::kTAH{"TAH", 0.05};
const TimingLimit FwhModel::kTCWH{"TCWH", 0.05};
const TimingLimit FwhModel::kTWP{"TWP", 0.1};
const TimingLimit FwhModel::kTWPH{"TWPH", 0.1};
const TimingLimit FwhModel::kTDS{"TDS", 0.05};
const TimingLimit FwhModel::kTBP{"TBP", 0, 20};
const TimingLimit FwhModel::kTSE{"TSE", 0, 25000};
const TimingLimit FwhModel::kTSCE{"TSCE", 0, 100000};
const TimingLimit FwhModel::kTWHQV1{"tWHQV1", 9, 0};
const TimingLimit FwhModel::kTWHQV2{"tWHQV2", 1'000'000, 0};

namespace {
constexpr uint32_t kRowBits = 11;
constexpr uint32_t kRowMask = (1u << kRowBits) - 1;
}  // namespace

FwhModel::FwhModel(FwhPart part)
    : part_(std::move(part)),
      mem_(part_.size, 0xFF),
      holdTicks_(MicrosecondsToTicks(kSupplyHoldUs)),
      eraseUs_(kTWHQV2.minUs) {
  const int bits = BitsFor(part_.size);
  columnMask_ = bits > static_cast<int>(kRowBits) ? (1u << (bits - kRowBits)) - 1 : 0;
  blockErases_.assign((part_.size + part_.blockSize - 1) / part_.blockSize, 0);
}

ControlWiring FwhModel::Wiring() const {
  ControlWiring w;
  w.c0 = LineRole::ChipSelect;  // IC: the parallel interface, held for a whole run
  w.c2 = LineRole::RowColumn;
  w.c3 = LineRole::Strobe;
  return w;
}

bool FwhModel::Held(int64_t now) const {
  return powered_ && (lowSince_ < 0 || now - lowSince_ <= holdTicks_);
}

void FwhModel::Drop(int64_t) {
  powered_ = false;
  if (ic_) ++supplyLosses_;
  ResetState();
}

void FwhModel::ResetState() {
  if (busy_ != Busy::None) Note("reset during a program or erase");
  busy_ = Busy::None;
  mode_ = Mode::Array;
  step_ = Step::Idle;
  sr_ = 0x80;
}

void FwhModel::PowerOn(const BoardLines&, int64_t now) {
  if (powered_ && !Held(now)) Drop(now);
  lowSince_ = -1;
  if (!powered_) {
    powered_ = true;
    ResetState();
  }
}

void FwhModel::PowerOff(const BoardLines&, int64_t now) {
  Settle(now);
  lowSince_ = now;
}

void FwhModel::Settle(int64_t now) {
  if (busy_ == Busy::None || neverReady_ || now < busyUntil_) return;
  if (busyFails_) {
    sr_ |= busy_ == Busy::Program ? 0x10 : 0x20;
  } else if (busy_ == Busy::Program) {
    mem_[busyStart_] &= busyData_;
  } else {
    const uint32_t end = std::min<uint64_t>(uint64_t{busyStart_} + busyLength_, part_.size);
    for (uint32_t a = busyStart_; a < end; a += part_.sectorSize) {
      if (Locked(a)) continue;
      const uint32_t stop = std::min(a + part_.sectorSize, end);
      std::fill(mem_.begin() + a, mem_.begin() + stop, 0xFF);
    }
    if (busyLength_ >= part_.blockSize) {
      for (uint32_t b = busyStart_ / part_.blockSize; b * part_.blockSize < end; ++b)
        if (!Locked(b * part_.blockSize)) ++blockErases_[b];
    }
    if (busyLength_ >= part_.size) ++chipErases_;
  }
  busy_ = Busy::None;
}

bool FwhModel::Locked(uint32_t address) const {
  return std::find(locked_.begin(), locked_.end(), address / part_.blockSize) != locked_.end();
}

int FwhModel::ReadCell(uint32_t address) const {
  if (address >= part_.size) return -1;  // no cell there: nothing drives the bus
  return stuck_.Read(address, mem_[address]);
}

void FwhModel::TrackPins(uint32_t pins, int64_t now) {
  if (pins == pins_) return;
  if (powered_ && ic_ && rcEdge_ >= 0 && Short(kTAH, now - rcEdge_)) {
    CheckTime(kTAH, now - rcEdge_, "an address change after R/C#");
  }
  pins_ = pins;
  pinsAt_ = now;
}

void FwhModel::Lines(const BoardLines& l, int64_t now) {
  if (absent_) return;
  if (l.control == lastControl_ && (!l.busMode() || l.data == data_)) {
    // Only the address register moved (the shifting) or nothing did.
    TrackPins(l.address & kRowMask, now);
    return;
  }
  lastControl_ = l.control;
  if (powered_ && !Held(now)) Drop(now);
  Settle(now);
  const bool live = powered_;

  const bool ic = l.aux();
  if (ic != ic_) {
    if (ic) {
      icAt_ = now;
      rowCheckedAfterReset_ = false;
    } else if (live) {
      ResetState();  // RST# with IC: the interface restarts from reading its array
    }
    ic_ = ic;
  }
  const bool active = live && ic_;

  TrackPins(l.address & kRowMask, now);
  const int bus = l.busMode() ? l.data : -1;
  if (bus >= 0 && (dataAt_ < 0 || bus != data_ || !busDriven_)) {
    data_ = static_cast<uint8_t>(bus);
    dataAt_ = now;
  }
  busDriven_ = bus >= 0;

  const bool rc = l.supply();
  if (rc != rc_) {
    if (active) {
      CheckTime(kTAS, now - pinsAt_, rc ? "a column latch" : "a row latch");
      if (!rc) {
        if (!rowCheckedAfterReset_) CheckTime(kTRST, now - icAt_, "the first row after IC");
        rowCheckedAfterReset_ = true;
        row_ = pins_;
      } else {
        address_ = row_ | (pins_ & columnMask_) << kRowBits;
        columnAt_ = now;
      }
    }
    rcEdge_ = now;
    rc_ = rc;
  }

  const bool we = l.strobe();
  if (!we_ && we) {
    weFall_ = now;
    if (active) {
      if (weRise_ >= 0) CheckTime(kTWPH, now - weRise_, "WE# high between writes");
      if (!rc_) Violation("write pulse with R/C# low: no column latched");
    }
  } else if (we_ && !we) {
    if (active) {
      CheckTime(kTWP, now - weFall_, "a write pulse");
      if (columnAt_ >= 0) CheckTime(kTCWH, now - columnAt_, "R/C# high to WE# high");
      if (l.busMode()) {
        CheckTime(kTDS, now - dataAt_, "data set-up to WE# high");
        Write(address_, l.data, now);
      } else {
        Note("write strobe with the outputs enabled ignored");
      }
    }
    weRise_ = now;
  }
  we_ = we;
}

int FwhModel::Bus(const BoardLines& l, int64_t now) {
  if (absent_ || !Held(now) || !ic_ || l.busMode() || l.strobe()) return -1;
  Settle(now);
  if (busy_ != Busy::None) {
    if (part_.intel) return sr_ & 0x7F;
    // DQ7 the complement of the data being written (0 during an erase), DQ6 toggling.
    toggle_ = !toggle_;
    const uint8_t dq7 = busy_ == Busy::Program ? static_cast<uint8_t>(~busyData_ & 0x80) : 0x00;
    return dq7 | (toggle_ ? 0x40 : 0x00);
  }
  switch (mode_) {
    case Mode::Status: return sr_ | 0x80;
    case Mode::Id: {
      const uint32_t a = part_.intel ? address_ : address_ & 0x7FFF;
      return a == 0 ? part_.maker : a == 1 ? part_.device : 0x00;
    }
    case Mode::Array: break;
  }
  return ReadCell(address_);
}

void FwhModel::StartBusy(Busy kind, uint32_t address, uint32_t length, uint8_t data, double us, int64_t now) {
  int& errors = kind == Busy::Program ? programErrors_ : eraseErrors_;
  busyFails_ = part_.intel && errors != 0;
  if (part_.intel && errors > 0) --errors;
  busy_ = kind;
  busyStart_ = address;
  busyLength_ = length;
  busyData_ = data;
  busyUntil_ = now + MicrosecondsToTicks(us);
}

void FwhModel::Write(uint32_t a, uint8_t d, int64_t now) {
  if (recordWrites_) writes_.push_back({a, d});
  if (busy_ != Busy::None) {
    Violation("write while the chip is busy");
    return;
  }
  if (part_.intel) {
    WriteIntel(a, d, now);
  } else {
    WriteJedec(a, d, now);
  }
}

void FwhModel::WriteIntel(uint32_t a, uint8_t d, int64_t now) {
  const Step step = step_;
  step_ = Step::Idle;
  if (step == Step::IntelProgram || step == Step::IntelErase) {
    mode_ = Mode::Status;
    const bool program = step == Step::IntelProgram;
    const uint8_t error = program ? 0x10 : 0x20;
    if (!program && d != 0xD0) {
      sr_ |= 0x30;  // command sequence error
      return;
    }
    if (vppLow_) {
      sr_ |= static_cast<uint8_t>(0x08 | error);
      return;
    }
    if (a >= part_.size || Locked(a)) {
      sr_ |= static_cast<uint8_t>(0x02 | error);
      return;
    }
    if (program) {
      StartBusy(Busy::Program, a, 1, d, kTWHQV1.minUs, now);
    } else {
      StartBusy(Busy::Erase, a - a % part_.blockSize, part_.blockSize, 0xFF, eraseUs_, now);
    }
    return;
  }
  switch (d) {
    case 0xFF: mode_ = Mode::Array; break;
    case 0x90: mode_ = Mode::Id; break;
    case 0x70: mode_ = Mode::Status; break;
    case 0x50: sr_ = 0x80; break;
    case 0x40:
    case 0x10: step_ = Step::IntelProgram; break;
    case 0x20: step_ = Step::IntelErase; break;
    default: Note("unknown command ignored"); break;
  }
}

void FwhModel::WriteJedec(uint32_t a, uint8_t d, int64_t now) {
  const uint32_t cmd = a & 0x7FFF;  // commands decode A0-A14
  const Step step = step_;
  step_ = Step::Idle;
  switch (step) {
    case Step::Program:
      if (a >= part_.size) {
        Note("program past the array ignored");
      } else if (!Locked(a)) {
        StartBusy(Busy::Program, a, 1, d, kTBP.maxUs, now);
      }
      return;
    case Step::Aa:
      if (cmd == 0x2AAA && d == 0x55) step_ = Step::Aa55;
      return;
    case Step::Aa55:
      if (cmd != 0x5555) return;
      if (d == 0xA0) step_ = Step::Program;
      if (d == 0x80) step_ = Step::Erase;
      if (d == 0x90) mode_ = Mode::Id;
      if (d == 0xF0) mode_ = Mode::Array;
      return;
    case Step::Erase:
      if (cmd == 0x5555 && d == 0xAA) step_ = Step::EraseAa;
      return;
    case Step::EraseAa:
      if (cmd == 0x2AAA && d == 0x55) step_ = Step::EraseAa55;
      return;
    case Step::EraseAa55:
      if (d == 0x10 && cmd == 0x5555) {
        StartBusy(Busy::Erase, 0, part_.size, 0xFF, kTSCE.maxUs, now);
      } else if (d == 0x30 && a < part_.size) {
        StartBusy(Busy::Erase, a - a % part_.sectorSize, part_.sectorSize, 0xFF, kTSE.maxUs, now);
      } else if (d == 0x50 && a < part_.size) {
        StartBusy(Busy::Erase, a - a % part_.blockSize, part_.blockSize, 0xFF, kTSE.maxUs, now);
      }
      return;
    default: break;
  }
  if (cmd == 0x5555 && d == 0xAA) {
    step_ = Step::Aa;
  } else if (d == 0xF0) {
    mode_ = Mode::Array;  // the one-cycle exit
  }
}

// ---------------------------------------------------------------------------

namespace {

struct KnownPart {
  const char* name;
  uint32_t size;
  uint8_t maker, device;
  bool intel;
};
// Sizes and ID codes from the data sheets.
constexpr KnownPart kParts[] = {
    {"82802AB", 0x80000, 0x89, 0xAD, true},       {"82802AC", 0x100000, 0x89, 0xAC, true},
    {"AT49LW040", 0x80000, 0x1F, 0xE0, true},      {"AT49LW080", 0x100000, 0x1F, 0xE1, true},
    {"SST49LF002A", 0x40000, 0xBF, 0x57, false},   {"SST49LF003A", 0x60000, 0xBF, 0x1B, false},
    {"SST49LF004A", 0x80000, 0xBF, 0x60, false},   {"SST49LF008A", 0x100000, 0xBF, 0x5A, false},
    {"SST49LF020", 0x40000, 0xBF, 0x61, false},    {"SST49LF020A", 0x40000, 0xBF, 0x52, false},
    {"SST49LF030A", 0x60000, 0xBF, 0x1C, false},   {"SST49LF040", 0x80000, 0xBF, 0x51, false},
    {"SST49LF080A", 0x100000, 0xBF, 0x5B, false},  {"W49V002A", 0x40000, 0xDA, 0xB0, false},
    {"W49V002FA", 0x40000, 0xDA, 0x32, false},     {"W39V040A", 0x80000, 0xDA, 0x3D, false},
    {"W39V040FA", 0x80000, 0xDA, 0x34, false},
};

}  // namespace

std::unique_ptr<ChipModel> MakeFwhChip(std::string_view name) {
  const KnownPart* k = NamedPart(kParts, name);
  if (!k) return nullptr;
  return std::make_unique<FwhModel>(
      FwhPart{.name = k->name, .size = k->size, .maker = k->maker, .device = k->device, .intel = k->intel});
}

}  // namespace tilvar::sim
