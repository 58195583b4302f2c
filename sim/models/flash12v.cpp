#include "sim/models/flash12v.h"

#include <algorithm>
#include <limits>

#include "sim/models/intel_wsm.h"
#include "sim/models/named_parts.h"

namespace tilvar::sim {

// 28F010 (Intel 290207), Am28F010A, MX28F1000P AC characteristics.
const TimingLimit Flash12VModel::kTWP{"tWP", 0.04, 0};
const TimingLimit Flash12VModel::kTWHWH1{"tWHWH1", 10, 0};
const TimingLimit Flash12VModel::kTWHWH2{"tWHWH2", 9500, 0};
const TimingLimit Flash12VModel::kTWHGL{"tWHGL", 6, 0};
const TimingLimit Flash12VModel::kTVPEL{"tVPEL", 1, 0};

namespace {
// Self-timed operations of the embedded and automatic parts (typical times;
// the worst case is what the never-ready knob stands for).
constexpr double kEmbeddedProgramUs = 16;
constexpr double kEmbeddedEraseUs = 2'000'000;
constexpr double kAutoProgramUs = 20;
constexpr double kAutoEraseUs = 1'500'000;
}  // namespace

Flash12VModel::Flash12VModel(Flash12VPart part) : CommandFlash(part.name, part.size, true), part_(std::move(part)) {
  tWP_ = &kTWP;
}

void Flash12VModel::Reset(int64_t) {
  mode_ = Mode::Array;
  pending_ = Pending::None;
  if (op_ != Op::None) Note("supply removed during a program or erase");
  op_ = Op::None;
  firstWrite_ = true;
  vppSince_ = -1;
}

void Flash12VModel::VppChanged(bool on, int64_t now) {
  if (on) {
    vppSince_ = now;
    firstWrite_ = true;
    return;
  }
  // Without 12 V the command register reads as the array and any operation stops.
  if (op_ != Op::None && part_.kind == Flash12VKind::QuickPulse) EndOperation(now);
  if (op_ != Op::None) Note("Vpp removed during a self-timed operation");
  op_ = Op::None;
  mode_ = Mode::Array;
  pending_ = Pending::None;
}

void Flash12VModel::ProgramCell(uint32_t a, uint8_t d) {
  ++programOps_;
  erasesSinceProgram_ = 0;
  const int done = ++programDone_[a];
  auto it = programNeed_.find(a);
  const int need = it == programNeed_.end() ? 1 : it->second;
  if (need == 0 || done < need) return;
  mem_[a] &= d;
}

void Flash12VModel::EraseArray() {
  ++eraseOps_;
  if (erasesSinceProgram_ == 0 && std::any_of(mem_.begin(), mem_.end(), [](uint8_t v) { return v != 0x00; })) {
    ++overErases_;
    Note("erase of cells not programmed to 0x00 first (over-erase)");
  }
  ++erasesSinceProgram_;
  if (eraseNeed_.empty()) {
    std::fill(mem_.begin(), mem_.end(), 0xFF);
  } else {
    for (uint32_t a = 0; a < mem_.size(); ++a) {
      auto it = eraseNeed_.find(a);
      if (it == eraseNeed_.end() || (it->second > 0 && it->second <= erasesSinceProgram_)) mem_[a] = 0xFF;
    }
  }
  programDone_.clear();
}

void Flash12VModel::EndOperation(int64_t now) {
  // A quick-pulse operation ends with the next command written (or Vpp off).
  const Op op = op_;
  op_ = Op::None;
  const int64_t length = now - opStart_;
  if (op == Op::Program) {
    if (CheckTime(kTWHWH1, length, "the end of a program operation")) ProgramCell(opAddress_, opData_);
  } else if (op == Op::Erase) {
    if (CheckTime(kTWHWH2, length, "the end of an erase operation")) EraseArray();
  }
}

void Flash12VModel::Settle(int64_t now) {
  if (part_.kind == Flash12VKind::QuickPulse || op_ == Op::None || neverReady_ || now < busyUntil_) return;
  if (op_ == Op::Program) ProgramCell(opAddress_, opData_);
  if (op_ == Op::Erase) {
    // The embedded erase programs every cell to 0x00 itself before erasing.
    std::fill(mem_.begin(), mem_.end(), 0x00);
    erasesSinceProgram_ = 0;
    EraseArray();
  }
  op_ = Op::None;
}

void Flash12VModel::Write(uint32_t a, uint8_t d, int64_t now) {
  weRise_ = now;
  if (!VppOn()) {
    Note("command written without Vpp ignored");
    return;
  }
  if (firstWrite_) {
    CheckTime(kTVPEL, now - vppSince_, "the first write after Vpp on");
    firstWrite_ = false;
  }
  const bool quick = part_.kind == Flash12VKind::QuickPulse;
  if (op_ != Op::None) {
    if (!quick) {
      Violation("write while an embedded operation is busy");
      return;
    }
    EndOperation(now);
  }
  const Pending pending = pending_;
  pending_ = Pending::None;
  if (pending == Pending::Program) {
    op_ = Op::Program;
    opAddress_ = a;
    opData_ = d;
    opStart_ = now;
    busyUntil_ = now + MicrosecondsToTicks(part_.kind == Flash12VKind::Embedded ? kEmbeddedProgramUs : kAutoProgramUs);
    mode_ = quick ? Mode::Writing : Mode::Polling;
    return;
  }
  if (pending == Pending::Erase) {
    const uint8_t confirm = quick ? 0x20 : 0x30;
    if (d == confirm) {
      op_ = Op::Erase;
      opStart_ = now;
      busyUntil_ = now + MicrosecondsToTicks(part_.kind == Flash12VKind::Embedded ? kEmbeddedEraseUs : kAutoEraseUs);
      mode_ = quick ? Mode::Writing : Mode::Polling;
    }
    return;
  }
  if (pending == Pending::Reset && d == 0xFF) {
    mode_ = Mode::Array;
    return;
  }
  switch (d) {
    case 0x00: mode_ = Mode::Array; break;
    case 0x90: mode_ = Mode::Id; break;
    case 0xFF: pending_ = Pending::Reset; break;
    case 0x40:
      if (part_.kind != Flash12VKind::Embedded) pending_ = Pending::Program;
      break;
    case 0x50:
      if (part_.kind == Flash12VKind::Embedded) pending_ = Pending::Program;
      break;
    case 0x20:
      if (quick) pending_ = Pending::Erase;
      break;
    case 0x30:
      if (!quick) pending_ = Pending::Erase;
      break;
    case 0xC0:
      if (quick) {
        mode_ = Mode::ProgramVerify;
        verifyAddress_ = opAddress_;
      }
      break;
    case 0xA0:
      if (quick) {
        mode_ = Mode::EraseVerify;
        verifyAddress_ = a;
      }
      break;
    default:
      Note("unknown command ignored");
      break;
  }
}

int Flash12VModel::Read(uint32_t a, int64_t now) {
  if (mode_ == Mode::ProgramVerify || mode_ == Mode::EraseVerify) {
    CheckTime(kTWHGL, now - weRise_, mode_ == Mode::ProgramVerify ? "a program-verify read" : "an erase-verify read");
    return ArrayRead(verifyAddress_);
  }
  if (mode_ == Mode::Id) return (a & 1) ? part_.device : part_.maker;
  if (mode_ == Mode::Writing) {
    // The 28F010/28F256A sheets: the array reads only in read mode (00H) or
    // through the verify commands; the outputs carry nothing of it here.
    Violation("read after a program or erase with no verify (C0H, A0H) or read (00H) command");
    return 0xFF;
  }
  if (op_ != Op::None && part_.kind != Flash12VKind::QuickPulse) {
    toggle_ = !toggle_;
    const uint8_t dq6 = toggle_ ? 0x40 : 0x00;
    return op_ == Op::Program ? static_cast<uint8_t>((~opData_ & 0x80) | dq6) : dq6;
  }
  return ArrayRead(a);
}

// ---------------------------------------------------------------------------

const TimingLimit Sst28Model::kTWP{"TWP", 0.04, 0};
const TimingLimit Sst28Model::kTBP{"TBP", 0, 35};
const TimingLimit Sst28Model::kTSE{"TSE", 0, 4000};
const TimingLimit Sst28Model::kTSCE{"TSCE", 0, 20000};

namespace {
constexpr uint32_t kSdpSequence[7] = {0x1823, 0x1820, 0x1822, 0x0418, 0x041B, 0x0419, 0x041A};
constexpr uint32_t kSdpProtectLast = 0x040A;
}  // namespace

Sst28Model::Sst28Model(Sst28Part part) : CommandFlash(part.name, part.size, false), part_(std::move(part)) {
  tWP_ = &kTWP;
}

void Sst28Model::Reset(int64_t) {
  if (busy_ != Busy::None) Note("supply removed during a program or erase");
  busy_ = Busy::None;
  mode_ = Mode::Array;
  pending_ = Pending::None;
  protected_ = true;  // the data sheet: protected after every power-up
  sequence_ = 0;
}

void Sst28Model::Settle(int64_t now) {
  if (busy_ == Busy::None || neverReady_ || now < busyUntil_) return;
  if (busy_ == Busy::Program) {
    const int done = ++programDone_[busyAddress_];
    auto it = programNeed_.find(busyAddress_);
    const int need = it == programNeed_.end() ? 1 : it->second;
    if (need != 0 && done >= need) mem_[busyAddress_] &= busyData_;
  } else if (busy_ == Busy::Sector) {
    std::fill_n(mem_.begin() + busyAddress_, 256, 0xFF);
  } else {
    std::fill(mem_.begin(), mem_.end(), 0xFF);
  }
  busy_ = Busy::None;
}

void Sst28Model::ReadCycle(uint32_t a, int64_t) {
  if (sequence_ == 6 && a == kSdpProtectLast) {
    protected_ = true;
    sequence_ = 0;
    return;
  }
  if (a == kSdpSequence[sequence_]) {
    if (++sequence_ == 7) {
      protected_ = false;
      sequence_ = 0;
    }
    return;
  }
  sequence_ = a == kSdpSequence[0] ? 1 : 0;
}

void Sst28Model::Write(uint32_t a, uint8_t d, int64_t now) {
  weRise_ = now;
  if (busy_ != Busy::None) {
    Violation("write while a program or erase is busy");
    return;
  }
  const Pending pending = pending_;
  pending_ = Pending::None;
  if (pending != Pending::None) {
    const bool start = pending == Pending::Program || (pending == Pending::SectorErase && d == 0xD0) ||
                       (pending == Pending::ChipErase && d == 0x30);
    if (!start) return;
    if (protected_) {
      Note("program or erase refused: software data protection");
      return;
    }
    if (pending == Pending::Program) {
      busy_ = Busy::Program;
      busyAddress_ = a;
      busyData_ = d;
      busyUntil_ = now + MicrosecondsToTicks(kTBP.maxUs);
    } else if (pending == Pending::SectorErase) {
      busy_ = Busy::Sector;
      busyAddress_ = a & ~0xFFu;
      busyUntil_ = now + MicrosecondsToTicks(kTSE.maxUs);
      ++sectorErases_;
    } else {
      busy_ = Busy::Chip;
      busyUntil_ = now + MicrosecondsToTicks(kTSCE.maxUs);
      ++chipErases_;
    }
    mode_ = Mode::Array;
    return;
  }
  switch (d) {
    case 0x10: pending_ = Pending::Program; break;
    case 0x20: pending_ = Pending::SectorErase; break;
    case 0x30: pending_ = Pending::ChipErase; break;
    case 0x90: mode_ = Mode::Id; break;
    case 0xFF: mode_ = Mode::Array; break;
    default: Note("unknown command ignored"); break;
  }
}

int Sst28Model::Read(uint32_t a, int64_t) {
  if (busy_ != Busy::None) {
    toggle_ = !toggle_;
    const uint8_t dq6 = toggle_ ? 0x40 : 0x00;
    return busy_ == Busy::Program ? static_cast<uint8_t>((~busyData_ & 0x80) | dq6) : dq6;
  }
  if (mode_ == Mode::Id) return (a & 1) ? part_.device : part_.maker;
  return ArrayRead(a);
}

// ---------------------------------------------------------------------------

namespace {

// The parts by name, from their sheets: size, algorithm and ID.
struct Flash12VEntry {
  const char* name;
  uint32_t size;
  Flash12VKind kind;
  uint8_t maker, device;
};
constexpr Flash12VEntry kFlash12VParts[] = {
    {"28F64", 0x2000, Flash12VKind::QuickPulse, 0x89, 0xBA},
    {"28F128", 0x4000, Flash12VKind::QuickPulse, 0x89, 0xBB},
    {"28F256", 0x8000, Flash12VKind::QuickPulse, 0x89, 0xB9},
    {"28F512", 0x10000, Flash12VKind::QuickPulse, 0x89, 0xB8},
    {"28F010", 0x20000, Flash12VKind::QuickPulse, 0x89, 0xB4},
    {"28F020", 0x40000, Flash12VKind::QuickPulse, 0x89, 0xBD},
    {"28F040", 0x80000, Flash12VKind::QuickPulse, 0x89, 0xBE},
    {"Am28F256A", 0x8000, Flash12VKind::Embedded, 0x01, 0x2F},
    {"Am28F512A", 0x10000, Flash12VKind::Embedded, 0x01, 0xAE},
    {"Am28F010A", 0x20000, Flash12VKind::Embedded, 0x01, 0xA2},
    {"MX28F1000", 0x20000, Flash12VKind::Automatic, 0xC2, 0x1A},
    {"MX28F2000", 0x40000, Flash12VKind::Automatic, 0xC2, 0x2A},
};

// SST28SF040A and the Sanyo part built like it.
struct Sst28Entry {
  const char* name;
  uint8_t maker, device;
};
constexpr Sst28Entry kSst28Parts[] = {
    {"SST28SF040A", 0xBF, 0x04},
    {"LE28F4001", 0x62, 0x1A},
};

}  // namespace

std::unique_ptr<ChipModel> MakeFlash28Chip(std::string_view name) {
  if (const Flash12VEntry* e = NamedPart(kFlash12VParts, name))
    return std::make_unique<Flash12VModel>(Flash12VPart{e->name, e->size, e->kind, e->maker, e->device});
  if (const Sst28Entry* e = NamedPart(kSst28Parts, name))
    return std::make_unique<Sst28Model>(Sst28Part{e->name, 0x80000, e->maker, e->device});
  return MakeIntelWsm(name);
}

}  // namespace tilvar::sim
