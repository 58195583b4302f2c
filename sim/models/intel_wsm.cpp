#include "sim/models/intel_wsm.h"

#include <algorithm>

#include "sim/models/named_parts.h"

namespace tilvar::sim {

bool WsmCommand(uint8_t command, WsmMode& mode, WsmPending& pending, uint8_t& sr) {
  switch (command) {
    case 0xFF: mode = WsmMode::Array; return true;
    case 0x90: mode = WsmMode::Id; return true;
    case 0x70: mode = WsmMode::Status; return true;
    case 0x50: sr = 0x80; return true;
    case 0x40:
    case 0x10: pending = WsmPending::Program; return true;
    case 0x20: pending = WsmPending::Erase; return true;
    default: return false;
  }
}

const TimingLimit IntelWsmModel::kTWP{"tWLWH", 0.05, 0};
const TimingLimit IntelWsmModel::kTVPWH{"tVPWH", 0.1, 0};
const TimingLimit IntelWsmModel::kTWHQV1{"tWHQV1", 9, 0};
const TimingLimit IntelWsmModel::kTWHQV2{"tWHQV2", 1'000'000, 0};

IntelWsmModel::IntelWsmModel(IntelWsmPart part)
    : CommandFlash(part.name, part.size, true), part_(std::move(part)) {
  tWP_ = &kTWP;
  if (part_.blocks.empty()) part_.blocks = {0};
  blockErases_.assign(part_.blocks.size(), 0);
  eraseUs_ = kTWHQV2.minUs;
}

int IntelWsmModel::BlockOf(uint32_t a) const {
  a &= Mask();
  int b = 0;
  for (size_t i = 0; i < part_.blocks.size(); ++i)
    if (part_.blocks[i] <= a) b = static_cast<int>(i);
  return b;
}

void IntelWsmModel::Reset(int64_t) {
  if (busy_ != Busy::None) Note("supply removed during a program or erase");
  busy_ = Busy::None;
  mode_ = Mode::Array;
  pending_ = Pending::None;
  sr_ = 0x80;
}

void IntelWsmModel::VppChanged(bool on, int64_t now) {
  if (on) vppSince_ = now;
  if (on || busy_ == Busy::None) return;
  // Vpp lost mid-operation: the state machine aborts and says why.
  sr_ |= static_cast<uint8_t>(0x08 | (busy_ == Busy::Program ? 0x10 : 0x20));
  busy_ = Busy::None;
}

void IntelWsmModel::Settle(int64_t now) {
  if (busy_ == Busy::None || neverReady_ || now < busyUntil_) return;
  if (busyFails_) {
    sr_ |= busy_ == Busy::Program ? 0x10 : 0x20;
  } else if (busy_ == Busy::Program) {
    mem_[busyAddress_] &= busyData_;
  } else {
    const int b = BlockOf(busyAddress_);
    const uint32_t start = part_.blocks[static_cast<size_t>(b)];
    const uint32_t end = static_cast<size_t>(b) + 1 < part_.blocks.size() ? part_.blocks[static_cast<size_t>(b) + 1]
                                                                          : static_cast<uint32_t>(mem_.size());
    std::fill(mem_.begin() + start, mem_.begin() + end, 0xFF);
    ++blockErases_[static_cast<size_t>(b)];
  }
  busy_ = Busy::None;
}

void IntelWsmModel::Write(uint32_t a, uint8_t d, int64_t now) {
  weRise_ = now;
  if (Asleep()) return;  // /PWD low: deep power-down
  if (busy_ != Busy::None) {
    Violation("write while the write state machine is busy");
    return;
  }
  const Pending pending = pending_;
  pending_ = Pending::None;
  if (pending == Pending::Program || pending == Pending::Erase) {
    mode_ = Mode::Status;
    const bool program = pending == Pending::Program;
    if (!program && d != 0xD0) {
      sr_ |= 0x30;  // command sequence error
      return;
    }
    if (!VppOn()) {
      sr_ |= static_cast<uint8_t>(0x08 | (program ? 0x10 : 0x20));
      return;
    }
    CheckTime(kTVPWH, now - vppSince_, program ? "a program data write" : "an erase confirm");
    int& errors = program ? programErrors_ : eraseErrors_;
    busyFails_ = errors != 0;
    if (errors > 0) --errors;
    busy_ = program ? Busy::Program : Busy::Erase;
    busyAddress_ = a;
    busyData_ = d;
    busyUntil_ = now + MicrosecondsToTicks(program ? kTWHQV1.minUs : eraseUs_);
    if (program) {
      ++programOps_;
    } else {
      ++eraseCommands_;
    }
    return;
  }
  if (!WsmCommand(d, mode_, pending_, sr_)) Note("unknown command ignored");
}

int IntelWsmModel::Read(uint32_t a, int64_t) {
  if (Asleep()) return -1;
  switch (mode_) {
    case Mode::Status: return busy_ != Busy::None ? (sr_ & 0x7F) : (sr_ | 0x80);
    case Mode::Id:
      if (part_.x16) {
        // Byte mode: A-1 picks the half of the identifier word; both words' high bytes are 0.
        if (a & 1) return 0x00;
        return ((a >> 1) & 1) ? part_.device : part_.maker;
      }
      return (a & 1) ? part_.device : part_.maker;
    case Mode::Array: break;
  }
  return ArrayRead(a);
}

// ---------------------------------------------------------------------------

namespace {

// Blocks of `count` x `size` from `start` appended to v.
void Run(std::vector<uint32_t>& v, uint32_t start, int count, uint32_t size) {
  for (int i = 0; i < count; ++i) v.push_back(start + static_cast<uint32_t>(i) * size);
}
// Boot-block layouts from the data sheets (byte addresses).
std::vector<uint32_t> BootBottom(uint32_t size) {  // 16K boot, 8K, 8K, 96K, then 128K blocks
  std::vector<uint32_t> v = {0, 0x4000, 0x6000, 0x8000};
  for (uint32_t a = 0x20000; a < size; a += 0x20000) v.push_back(a);
  return v;
}
std::vector<uint32_t> BootTop(uint32_t size) {  // 128K blocks, 96K, 8K, 8K, 16K boot
  std::vector<uint32_t> v;
  for (uint32_t a = 0; a + 0x20000 < size; a += 0x20000) v.push_back(a);
  for (uint32_t off : {0x20000u, 0x8000u, 0x6000u, 0x4000u}) v.push_back(size - off);
  return v;
}
std::vector<uint32_t> ParamBottom(uint32_t size) {  // eight 8K, then 64K blocks
  std::vector<uint32_t> v;
  Run(v, 0, 8, 0x2000);
  for (uint32_t a = 0x10000; a < size; a += 0x10000) v.push_back(a);
  return v;
}
std::vector<uint32_t> ParamTop(uint32_t size) {  // 64K blocks, then eight 8K
  std::vector<uint32_t> v;
  for (uint32_t a = 0; a + 0x10000 < size; a += 0x10000) v.push_back(a);
  Run(v, size - 0x10000, 8, 0x2000);
  return v;
}
std::vector<uint32_t> Uniform64K(uint32_t size) {
  std::vector<uint32_t> v;
  for (uint32_t a = 0; a < size; a += 0x10000) v.push_back(a);
  return v;
}

// The parts by name, from their sheets: size, ID, byte-mode x8/x16 part or
// not, block layout. The x8/x16 entries follow the 28F200/400/800BX sheets
// (the 28F160 entries the 28F160B3's codes), the i28F004/008/016 the
// 28F004S5, 28F008SA and 28F016SA; the Sharp LH28F004/008 answer the codes of
// their x8/x16 twins.
enum class Layout { Bx001Top, Bx001Bottom, BootTop, BootBottom, ParamTop, ParamBottom, Uniform };
struct WsmEntry {
  const char* name;
  uint32_t size;
  uint8_t maker, device;
  bool x16;
  Layout layout;
};
constexpr WsmEntry kWsmParts[] = {
    {"i28F200-T", 0x40000, 0x89, 0x74, true, Layout::BootTop},
    {"i28F200-B", 0x40000, 0x89, 0x75, true, Layout::BootBottom},
    {"i28F400-T", 0x80000, 0x89, 0x70, true, Layout::BootTop},
    {"i28F400-B", 0x80000, 0x89, 0x71, true, Layout::BootBottom},
    {"i28F800-T", 0x100000, 0x89, 0x9C, true, Layout::BootTop},
    {"i28F800-B", 0x100000, 0x89, 0x9D, true, Layout::BootBottom},
    {"i28F160-T", 0x200000, 0x89, 0x90, true, Layout::ParamTop},
    {"i28F160-B", 0x200000, 0x89, 0x91, true, Layout::ParamBottom},
    {"LH28F400-B", 0x80000, 0xB0, 0x5A, true, Layout::ParamBottom},
    {"LH28F400-T", 0x80000, 0xB0, 0x58, true, Layout::ParamTop},
    {"LH28F800-B", 0x100000, 0xB0, 0x4B, true, Layout::ParamBottom},
    {"LH28F800-T", 0x100000, 0xB0, 0x4A, true, Layout::ParamTop},
    {"LH28F160-B", 0x200000, 0xB0, 0xE9, true, Layout::ParamBottom},
    {"LH28F160-T", 0x200000, 0xB0, 0xE8, true, Layout::ParamTop},
    {"LH28F004-B", 0x80000, 0xB0, 0x5A, false, Layout::ParamBottom},
    {"LH28F004-T", 0x80000, 0xB0, 0x58, false, Layout::ParamTop},
    {"LH28F008-B", 0x100000, 0xB0, 0x4B, false, Layout::ParamBottom},
    {"LH28F008-T", 0x100000, 0xB0, 0x4A, false, Layout::ParamTop},
    {"i28F004", 0x80000, 0x89, 0xA7, false, Layout::Uniform},
    {"i28F008", 0x100000, 0x89, 0xA2, false, Layout::Uniform},
    {"i28F016", 0x200000, 0x89, 0xA0, false, Layout::Uniform},
    {"i28F002BC", 0x40000, 0x89, 0x7C, false, Layout::BootTop},  // 28F002BC-T
    {"i28F001BX-T", 0x20000, 0x89, 0x94, false, Layout::Bx001Top},
    {"i28F001BX-B", 0x20000, 0x89, 0x95, false, Layout::Bx001Bottom},
    {"28F001", 0x20000, 0x89, 0x94, false, Layout::Bx001Top},  // the 28F001BX-T
};

std::vector<uint32_t> BlocksOf(Layout layout, uint32_t size) {
  switch (layout) {
    case Layout::Bx001Top: return {0, 0x1C000, 0x1D000, 0x1E000};  // 112K main, two 4K parameter, 8K boot
    case Layout::Bx001Bottom: return {0, 0x2000, 0x3000, 0x4000};
    case Layout::BootTop: return BootTop(size);
    case Layout::BootBottom: return BootBottom(size);
    case Layout::ParamTop: return ParamTop(size);
    case Layout::ParamBottom: return ParamBottom(size);
    case Layout::Uniform: return Uniform64K(size);
  }
  return {0};
}

}  // namespace

std::unique_ptr<IntelWsmModel> MakeIntelWsm(std::string_view name) {
  const WsmEntry* e = NamedPart(kWsmParts, name);
  if (!e) return nullptr;
  // The 28F001BX's /PWD is pin 30, reached only through the JP1 jumper.
  const bool powerDownPin = e->layout == Layout::Bx001Top || e->layout == Layout::Bx001Bottom;
  return std::make_unique<IntelWsmModel>(
      IntelWsmPart{e->name, e->size, e->maker, e->device, e->x16, BlocksOf(e->layout, e->size), powerDownPin});
}

}  // namespace tilvar::sim
