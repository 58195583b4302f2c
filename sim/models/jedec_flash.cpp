#include "sim/models/jedec_flash.h"

#include <algorithm>

#include "sim/models/named_parts.h"

namespace tilvar::sim {

JedecFlashModel::JedecFlashModel(Config config, AddressWiring wiring)
    : config_(std::move(config)),
      wiring_(wiring),
      pins_((1u << BitsFor(Locations())) - 1),
      // Commands are decoded on the part's command lines, as far as it has them.
      cmdPins_(config_.commandLines & pins_),
      mem_(config_.size, 0xFF) {
  if (config_.sectors.empty()) {
    const uint32_t step = std::max<uint32_t>(config_.size / 8, 1);
    for (uint32_t a = 0; a < config_.size; a += step) config_.sectors.push_back(a);
  }
  protected_.assign(config_.sectors.size(), false);
  BuildCfi();
}

ControlWiring JedecFlashModel::Wiring() const {
  if (config_.wordMode) return WordLanes::Wiring();
  ControlWiring w;
  w.c0 = config_.hasResetPin ? LineRole::Reset12V : LineRole::Vpp;
  return w;
}

int JedecFlashModel::SectorForAddress(uint32_t a) const {
  a %= config_.size;
  int s = 0;
  for (size_t i = 0; i < config_.sectors.size(); ++i) {
    if (config_.sectors[i] <= a) s = static_cast<int>(i);
  }
  return s;
}

bool JedecFlashModel::IsBoot(int sector) const {
  return std::find(config_.bootSectors.begin(), config_.bootSectors.end(), sector) != config_.bootSectors.end();
}

bool JedecFlashModel::Writable(uint32_t a) const {
  // 12 V on RESET overrides the boot-block lockout and is the temporary
  // sector unprotect: locked and protected sectors take program and erase
  // while it lasts.
  if (vhv_) return true;
  const int s = SectorForAddress(a);
  if (protected_[static_cast<size_t>(s)]) return false;
  return !(bootLocked_ && IsBoot(s));
}

void JedecFlashModel::BuildCfi() {
  cfi_.assign(0x80, 0x00);
  if (!config_.cfi) return;
  const uint8_t head[] = {'Q', 'R', 'Y', 0x02, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x45, 0x55, 0x00, 0x00, 0x04, 0x00, 0x0A, 0x0F, 0x05, 0x00, 0x04, 0x00};
  std::copy(std::begin(head), std::end(head), cfi_.begin() + 0x10);
  cfi_[0x27] = static_cast<uint8_t>(BitsFor(config_.size));
  // Erase-block regions: runs of equal sector sizes.
  std::vector<std::pair<uint32_t, uint32_t>> regions;  // (size, count)
  for (size_t i = 0; i < config_.sectors.size(); ++i) {
    const uint32_t end = i + 1 < config_.sectors.size() ? config_.sectors[i + 1] : config_.size;
    const uint32_t len = end - config_.sectors[i];
    if (!regions.empty() && regions.back().first == len) {
      ++regions.back().second;
    } else {
      regions.emplace_back(len, 1);
    }
  }
  cfi_[0x2C] = static_cast<uint8_t>(std::min<size_t>(regions.size(), 4));
  for (size_t r = 0; r < regions.size() && r < 4; ++r) {
    const size_t at = 0x2D + 4 * r;
    cfi_[at] = static_cast<uint8_t>(regions[r].second - 1);
    cfi_[at + 1] = static_cast<uint8_t>((regions[r].second - 1) >> 8);
    cfi_[at + 2] = static_cast<uint8_t>(regions[r].first / 256);
    cfi_[at + 3] = static_cast<uint8_t>((regions[r].first / 256) >> 8);
  }
}

void JedecFlashModel::PowerOn(const BoardLines& l, int64_t) {
  powered_ = true;
  vhv_ = l.aux() && config_.hasResetPin && !config_.wordMode;
  statusBits_ = 0;
  mode_ = Mode::Read;
  step_ = Step::None;
  busy_ = Busy::None;
}

void JedecFlashModel::PowerOff(const BoardLines&, int64_t now) {
  Settle(now);
  if (busy_ != Busy::None) Note("supply removed during an embedded program or erase");
  busy_ = Busy::None;
  powered_ = false;
  vhv_ = false;
  mode_ = Mode::Read;
  step_ = Step::None;
}

void JedecFlashModel::Settle(int64_t now) {
  if (busy_ == Busy::None || now < busyUntil_) return;
  if (busy_ == Busy::Program) {
    const uint32_t at = ByteAt(busyAddress_);
    if (busyAddress_ == weakAddress_ && weakLeft_ > 1) {
      --weakLeft_;
    } else if (config_.statusRegister && statusError_) {
      statusBits_ |= 0x10;  // SR4: the program failed, the cell is as it was
    } else {
      mem_[at] &= static_cast<uint8_t>(busyData_);
      if (config_.wordMode) mem_[at + 1] &= static_cast<uint8_t>(busyData_ >> 8);
    }
  } else {
    for (size_t s = 0; s < config_.sectors.size(); ++s) {
      if (!eraseSet_[s]) continue;
      const uint32_t end = s + 1 < config_.sectors.size() ? config_.sectors[s + 1] : config_.size;
      std::fill(mem_.begin() + config_.sectors[s], mem_.begin() + end, 0xFF);
    }
  }
  busy_ = Busy::None;
}

void JedecFlashModel::Lines(const BoardLines& l, int64_t now) {
  const JedecTiming& t = config_.timing;
  if (config_.wordMode) lanes_.Lines(l);
  // The bus carries the data register's byte (and in word mode the latch's)
  // from the moment bus mode starts.
  const uint16_t bus = config_.wordMode ? lanes_.Word(l) : l.data;
  if (l.busMode() && (bus != lastData_ || !lastBus_)) {
    if (lastBus_ && weRise_ >= 0 && !we_ && !dataHeld_) CheckTime(t.tDH, now - weRise_, "data held after /WE");
    dataHeld_ = true;
    dataAt_ = now;
  }
  lastData_ = bus;
  lastBus_ = l.busMode();
  if (we_ && Address(l) != weAddress_) CheckTime(t.tAH, now - weFall_, "address held after /WE fell");
  // Only the control lines act on this chip; the address and data lines
  // matter at a /WE edge or a read, which see them as they are then.
  if (l.control == lastControl_) return;
  lastControl_ = l.control;
  Settle(now);
  // Behind the 16-bit adapter control bit 0 is the latch strobe, no voltage.
  const bool aux = l.aux() && l.supply() && !config_.wordMode;
  // The ST / EON protection wires take the Vpp line to A9 and /OE: the only
  // way the high voltage reaches these chips.
  hvWired_ = powered_ && aux && config_.hvProtect && wiresFitted_;
  if (aux && !auxSeen_ && !config_.hasResetPin && !hvWired_) Violation("12 V on a chip without a RESET/Vpp pin");
  auxSeen_ = aux;
  vhv_ = powered_ && aux && config_.hasResetPin;

  const bool we = l.strobe();
  if (hvWired_) {
    if (!we_ && we) {
      weFall_ = now;
      weAddress_ = Address(l);
    } else if (we_ && !we) {
      HighVoltagePulse(weAddress_, now - weFall_);
    }
    we_ = we;
    return;
  }
  if (!we_ && we) {
    if (weRise_ >= 0 && powered_) CheckTime(t.tWPH, now - weRise_, "/WE high between write cycles");
    weFall_ = now;
    weAddress_ = Address(l);
  } else if (we_ && !we && powered_) {
    weRise_ = now;
    dataHeld_ = false;
    if (l.busMode()) {
      CheckTime(t.tWP, now - weFall_, "/WE pulse");
      CheckTime(t.tDS, now - dataAt_, "data set-up before /WE rose");
      WriteCycle(weAddress_, bus, now, now - weFall_);
    } else {
      Note("write strobe with the outputs enabled ignored");
    }
  }
  we_ = we;
}

void JedecFlashModel::WriteCycle(uint32_t a, uint16_t word, int64_t now, int64_t width) {
  if (busy_ != Busy::None) {
    // The chip ignores it: the command the routine meant is lost.
    Violation("write while an embedded program or erase runs");
    return;
  }
  const uint32_t ca = CommandAddress(a);
  const uint32_t c5555 = config_.unlock1 & cmdPins_, c2aaa = config_.unlock2 & cmdPins_;
  const uint8_t d = static_cast<uint8_t>(word);  // a command's high byte is don't care
  const Step step = step_;
  step_ = Step::None;
  switch (step) {
    case Step::None:
      if (mode_ == Mode::Bypass) {
        if (d == 0xA0) step_ = Step::BypassProgram;
        if (d == 0x90) step_ = Step::BypassExit;
        return;
      }
      if (d == 0xF0 || (d == 0xFF && mode_ == Mode::Status)) {
        mode_ = Mode::Read;
      } else if (ca == c5555 && d == 0xAA) {
        step_ = Step::Unlock1;
      } else if ((TableAddress(a) & 0xFF) == 0x55 && d == 0x98 && config_.cfi) {
        mode_ = Mode::Cfi;
      }
      return;
    case Step::Unlock1:
      if (ca == c2aaa && d == 0x55) step_ = Step::Unlock2;
      return;
    case Step::Unlock2:
      if (ca != c5555) return;
      if (d == 0xA0) step_ = Step::ProgramSetup;
      if (d == 0x90) mode_ = Mode::Autoselect;
      if (d == 0xF0) mode_ = Mode::Read;
      if (d == 0x80) step_ = Step::Erase80;
      if (d == 0x20 && config_.unlockBypass) mode_ = Mode::Bypass;
      return;
    case Step::ProgramSetup:
      Program(a, word, now, width, false);
      return;
    case Step::Erase80:
      if (ca == c5555 && d == 0xAA) step_ = Step::Erase1;
      return;
    case Step::Erase1:
      if (ca == c2aaa && d == 0x55) step_ = Step::Erase2;
      return;
    case Step::Erase2:
      if (ca != c5555) return;
      if (d == 0x10) ChipErase(now);
      if (d == 0x20 && config_.mxicProtect) step_ = Step::ProtectSetup;
      // Boot-block programming lockout: permanent, lifted only by 12 V on RESET.
      if (d == 0x40 && !config_.bootSectors.empty()) bootLocked_ = true;
      return;
    case Step::ProtectSetup: {
      // The protect (A6 low) or unprotect (A6 high) write: the protection
      // cells are programmed while /WE is low, so a short pulse leaves them.
      const bool unprotect = (a & 0x40) != 0;
      const TimingLimit& need = unprotect ? config_.timing.tWPP2 : config_.timing.tWPP1;
      if (!CheckTime(need, width, unprotect ? "chip unprotect pulse" : "sector protect pulse")) return;
      if (unprotect) {
        UnprotectChip();
      } else {
        Protect(a);
      }
      return;
    }
    case Step::BypassProgram:
      Program(a, word, now, width, true);
      return;
    case Step::BypassExit:
      if (d == config_.bypassExit) mode_ = Mode::Read;
      return;
  }
}

void JedecFlashModel::Protect(uint32_t a) {
  const int s = SectorForAddress(a);
  if (s == cannotProtect_) return;
  protected_[static_cast<size_t>(s)] = true;
}

// The chip unprotect algorithm of the data sheets protects every sector
// first; a chip unprotect with any sector unprotected does nothing.
void JedecFlashModel::UnprotectChip() {
  if (std::find(protected_.begin(), protected_.end(), false) != protected_.end()) {
    Note("chip unprotect refused: not every sector is protected");
    return;
  }
  ++chipUnprotects_;
  ProtectAll(false);
}

void JedecFlashModel::HighVoltagePulse(uint32_t a, int64_t width) {
  // A pulse shorter than the sheet's tPLPH leaves the protection cells as
  // they were.
  const uint32_t u = config_.unprotectAddress;
  if (u != 0 && (a & u) == u) {
    if (CheckTime(config_.timing.tPLPHu, width, "chip unprotect pulse")) UnprotectChip();
    return;
  }
  if ((a & 0x43) == 0x02) {
    if (CheckTime(config_.timing.tPLPH, width, "sector protect pulse")) Protect(a);
    return;
  }
  Note("high-voltage pulse at an address that neither protects nor unprotects");
}

void JedecFlashModel::Program(uint32_t a, uint16_t d, int64_t now, int64_t width, bool bypass) {
  if (!config_.wordMode) d &= 0xFF;
  programs_.push_back({a, d, width, -1, bypass});
  awaitingRead_ = true;
  lastWeRise_ = now;
  if (!Writable(ByteAt(a))) return;  // a protected sector: back to reading at once
  busy_ = Busy::Program;
  busyAddress_ = a;
  busyData_ = d;
  // The status-register part programs its page once the byte-load window
  // has closed after the last byte loaded.
  double us = config_.timing.tBP;
  if (config_.statusRegister) {
    mode_ = Mode::Status;
    us += config_.timing.tBLC.maxUs;
  }
  busyUntil_ = neverFinishes_ ? std::numeric_limits<int64_t>::max() : now + MicrosecondsToTicks(us);
}

void JedecFlashModel::ChipErase(int64_t now) {
  ++chipErases_;
  eraseSet_.assign(config_.sectors.size(), false);
  bool any = false;
  for (size_t s = 0; s < config_.sectors.size(); ++s) {
    eraseSet_[s] = Writable(config_.sectors[s]);
    any = any || eraseSet_[s];
  }
  if (!any) return;  // every sector protected: the chip returns to reading
  if (config_.statusRegister) mode_ = Mode::Status;
  busy_ = Busy::Erase;
  busyUntil_ = neverFinishes_ ? std::numeric_limits<int64_t>::max() : now + MicrosecondsToTicks(config_.timing.tEC);
}

uint16_t JedecFlashModel::ArrayRead(uint32_t a) const {
  const uint32_t at = ByteAt(a);
  uint16_t v = mem_[at];
  if (config_.wordMode) v = static_cast<uint16_t>(v | mem_[at + 1] << 8);
  if (a == stuckAddress_ && stuckMask_) v = static_cast<uint16_t>((v & ~stuckMask_) | (stuckValue_ & stuckMask_));
  return v;
}

int JedecFlashModel::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || l.busMode()) return -1;
  Settle(now);
  if (awaitingRead_) {
    programs_.back().recovery = now - lastWeRise_;
    awaitingRead_ = false;
  }
  const int out = Output(Address(l));
  return config_.wordMode ? WordLanes::Lane(out, l) : out;
}

int JedecFlashModel::Output(uint32_t a) {
  if (mode_ == Mode::Status) return busy_ != Busy::None ? 0x00 : 0x80 | statusBits_;
  if (busy_ != Busy::None) {
    toggle_ = !toggle_;
    const uint8_t dq6 = toggle_ ? 0x40 : 0x00;
    // DQ7 reads the complement of the data being programmed, 0 while erasing.
    return busy_ == Busy::Program ? ((~busyData_ & 0x80) | dq6) : (dq6 | 0x08);
  }
  switch (mode_) {
    case Mode::Autoselect: {
      const uint32_t t = TableAddress(a);
      const bool bank1 = (t >> 8) & 1;
      switch (t & 3) {
        case 0: return config_.continuation && !bank1 ? 0x7F : config_.maker;
        case 1: return config_.continuation && !bank1 ? 0x7F : config_.wordMode ? config_.device : config_.device & 0xFF;
        case 2: {
          // Sector protection, or the boot-block lockout read in its block.
          const int s = SectorForAddress(ByteAt(a));
          return protected_[static_cast<size_t>(s)] || (bootLocked_ && IsBoot(s)) ? 0x01 : 0x00;
        }
        default: return 0x00;
      }
    }
    case Mode::Cfi: {
      const uint32_t t = TableAddress(a);
      return (t & 0xFF) < 0x80 ? cfi_[t & 0x7F] : 0xFF;
    }
    default: return ArrayRead(a);
  }
}

namespace {
std::vector<uint32_t> Uniform(uint32_t size, uint32_t step) {
  std::vector<uint32_t> v;
  for (uint32_t a = 0; a < size; a += step) v.push_back(a);
  return v;
}
// 16 KiB boot block, two 8 KiB parameter blocks, 32 KiB, then 64 KiB sectors.
std::vector<uint32_t> BootBottom(uint32_t size) {
  std::vector<uint32_t> v = {0, 0x4000, 0x6000, 0x8000};
  for (uint32_t a = 0x10000; a < size; a += 0x10000) v.push_back(a);
  return v;
}
std::vector<uint32_t> BootTop(uint32_t size) {
  std::vector<uint32_t> v;
  for (uint32_t a = 0; a + 0x10000 < size; a += 0x10000) v.push_back(a);
  for (uint32_t off : {0x10000u, 0x8000u, 0x6000u, 0x4000u}) v.push_back(size - off);
  return v;
}

// Write-cycle timing (tWP, tWPH, tDS, tDH, tAH in us) and the typical byte
// program and chip erase times of the families' sheets.
//   Am29F0x0B / MBM29F / M29F (-70 grade): tWP 35 ns, tWPH 20 ns, tDS 30 ns,
//     tDH 0, tAH 45 ns; byte program 7 us, chip erase 8 s (typical).
//   SST39SF0x0A: tWP 40 ns, tWPH 30 ns, tDS 40 ns, tDH 0, tAH 30 ns;
//     tBP 14 us, tSCE 70 ms (typical).
//   MX29F0xx: as AMD's; byte program 7 us (typical). Sector protection
//     tWPP1 10 us, chip unprotect tWPP2 12 ms (minimum write pulses).
//   AT49F00x: tWP 90 ns, tWPH 90 ns, tDS 50 ns, tDH 0, tAH 50 ns; 10 us a
//     byte, chip erase 10 s (typical).
JedecTiming Amd() { return {{"tWP", 0.035}, {"tWPH", 0.020}, {"tDS", 0.030}, {"tDH", 0}, {"tAH", 0.045}, 7, 8e6}; }
JedecTiming Sst() { return {{"tWP", 0.040}, {"tWPH", 0.030}, {"tDS", 0.040}, {"tDH", 0}, {"tAH", 0.030}, 14, 70000}; }
JedecTiming Atmel() { return {{"tWP", 0.090}, {"tWPH", 0.090}, {"tDS", 0.050}, {"tDH", 0}, {"tAH", 0.050}, 10, 10e6}; }
//   Am29F400B/800B/29LVx00 in byte mode: as Am29F0x0B above; byte 7 us,
//     chip erase 8 s.
//   MBM29LV400/800/160 (-90): tWP 35 ns, tWPH 30 ns, tDS 35 ns, tDH 0,
//     tAH 45 ns; word program 16 us, chip erase 15 s (the word erase polls
//     for some 33 s).
//   SST39LF/VFx00A: tWP 40 ns, tWPH 30 ns, tDS 40 ns, tDH 0, tAH 30 ns; word
//     program 14 us, chip erase 70 ms.
JedecTiming Fujitsu() { return {{"tWP", 0.035}, {"tWPH", 0.030}, {"tDS", 0.035}, {"tDH", 0}, {"tAH", 0.045}, 16, 15e6}; }

// How a part behaves beyond its size and codes: its sheet's family.
enum class Kind : uint8_t {
  Plain,        // 29F, SST29VF: AMD timing, no CFI
  Sst39,        // 39SF/49F, SST39LF/VF, SyncMOS F29C: SST timing, CFI
  Mxic,         // MX29F00x/040: sector protect and chip unprotect by command
  StProtect,    // ST M29F0x0: protection at VID, the chip unprotect at A6/A12/A15
  EonProtect,   // EON EN29F0x0: the same, the chip unprotect at A6/A1
  AtmelBoot,    // AT49F00x: a boot block with its lockout, RESET/Vpp
  Bypass,       // the TSOP40/PSOP44 and 29F0x0B parts: unlock bypass, CFI, RESET/Vpp
  ByteMode,     // a 16-bit part in byte mode in the 8-bit socket
  StatusPage,   // MX29F1610 in byte mode: page program with a status register
  WordMode,     // a 16-bit part behind the 16-bit adapter
};
// The sector layout where the kind's default is not the part's.
enum class Layout : uint8_t { Default, Mx001B, Mx001T, BootBottom, BootTop };

struct SheetPart {
  const char* name;
  Kind kind;
  uint32_t size;     // bytes
  uint8_t maker;
  uint16_t device;   // a word on the 16-bit parts
  Layout layout = Layout::Default;
  bool idOnSheet = true;  // false: no sheet gives the codes it answers
};

// The parts by name with the codes their sheets give. The names no one
// maker's part carries (29F010, 29F002, 29LV400 ...) answer as the part of
// that size the routines were first proven on.
constexpr SheetPart kParts[] = {
    {"29F64", Kind::Plain, 0x2000, 0x01, 0x00, Layout::Default, false},
    {"29F128", Kind::Plain, 0x4000, 0x01, 0x00, Layout::Default, false},
    {"29F256", Kind::Plain, 0x8000, 0x01, 0x00, Layout::Default, false},
    {"29F512", Kind::Plain, 0x10000, 0xBF, 0x21},
    {"29F010", Kind::Plain, 0x20000, 0x01, 0x20},
    {"29F020", Kind::Plain, 0x40000, 0xBF, 0x25},
    {"29F040", Kind::Plain, 0x80000, 0x01, 0xA4},
    {"SST29VF512", Kind::Plain, 0x10000, 0xBF, 0x21},
    {"SST29VF010", Kind::Plain, 0x20000, 0xBF, 0x23},
    {"SST29VF020", Kind::Plain, 0x40000, 0xBF, 0x25},
    {"SST29VF040", Kind::Plain, 0x80000, 0xBF, 0x14},
    {"39SF/49F512", Kind::Sst39, 0x10000, 0xBF, 0xB4},
    {"39SF/49F010", Kind::Sst39, 0x20000, 0xBF, 0xB5},
    {"39SF/49F020", Kind::Sst39, 0x40000, 0xBF, 0xB6},
    {"39SF/49F040", Kind::Sst39, 0x80000, 0xBF, 0xB7},
    {"F29C31001", Kind::Sst39, 0x20000, 0xBF, 0xB5},
    {"F29C31002", Kind::Sst39, 0x40000, 0xBF, 0xB6},
    {"F29C31004", Kind::Sst39, 0x80000, 0xBF, 0xB7},
    {"F29C51004T", Kind::Sst39, 0x80000, 0x40, 0x03},
    {"SST39LF/VF512", Kind::Sst39, 0x10000, 0xBF, 0xD4},
    {"SST39LF/VF010", Kind::Sst39, 0x20000, 0xBF, 0xD5},
    {"SST39LF/VF020", Kind::Sst39, 0x40000, 0xBF, 0xD6},
    {"SST39LF/VF040", Kind::Sst39, 0x80000, 0xBF, 0xD7},
    {"MX29F001B", Kind::Mxic, 0x20000, 0xC2, 0x19, Layout::Mx001B},
    {"MX29F001T", Kind::Mxic, 0x20000, 0xC2, 0x18, Layout::Mx001T},
    {"MX29F002B", Kind::Mxic, 0x40000, 0xC2, 0x34, Layout::BootBottom},
    {"MX29F002T", Kind::Mxic, 0x40000, 0xC2, 0xB0, Layout::BootTop},
    {"MX29F004B", Kind::Mxic, 0x80000, 0xC2, 0x46, Layout::BootBottom},
    {"MX29F004T", Kind::Mxic, 0x80000, 0xC2, 0x45, Layout::BootTop},
    {"MX29F040", Kind::Mxic, 0x80000, 0xC2, 0xA4},
    {"M29F010", Kind::StProtect, 0x20000, 0x20, 0x20},
    {"M29F020", Kind::StProtect, 0x40000, 0x20, 0xD3},
    {"M29F040", Kind::StProtect, 0x80000, 0x20, 0xE2},
    {"EN29F040", Kind::EonProtect, 0x80000, 0x1C, 0x04},
    {"EN29F002B", Kind::EonProtect, 0x40000, 0x1C, 0x97, Layout::BootBottom},
    {"EN29F002T", Kind::EonProtect, 0x40000, 0x1C, 0x92, Layout::BootTop},
    {"29F001T", Kind::AtmelBoot, 0x20000, 0x1F, 0x05, Layout::BootBottom},
    {"AT49F001", Kind::AtmelBoot, 0x20000, 0x1F, 0x05, Layout::BootBottom},
    {"F29C51001T", Kind::AtmelBoot, 0x20000, 0x40, 0x01, Layout::BootBottom},
    {"AT49F001(N)T", Kind::AtmelBoot, 0x20000, 0x1F, 0x04, Layout::BootTop},
    {"29F002", Kind::AtmelBoot, 0x40000, 0x1F, 0x07, Layout::BootBottom},
    {"AT49F002", Kind::AtmelBoot, 0x40000, 0x1F, 0x07, Layout::BootBottom},
    {"AE49F2008", Kind::AtmelBoot, 0x40000, 0x1F, 0x07, Layout::BootBottom},
    {"A29002T", Kind::AtmelBoot, 0x40000, 0x37, 0x8C, Layout::BootBottom},
    {"F29C51002T", Kind::AtmelBoot, 0x40000, 0x40, 0x02, Layout::BootBottom},
    {"29F002NT", Kind::AtmelBoot, 0x40000, 0x1F, 0x08, Layout::BootTop},
    {"AT49F002(N)T", Kind::AtmelBoot, 0x40000, 0x1F, 0x08, Layout::BootTop},
    {"AT49F008A", Kind::AtmelBoot, 0x100000, 0x1F, 0x22, Layout::BootBottom},
    {"MBM29F004x", Kind::Bypass, 0x80000, 0x04, 0x7B},
    {"MBM29F008x", Kind::Bypass, 0x100000, 0x04, 0xD5},
    {"MBM29F016x", Kind::Bypass, 0x200000, 0x04, 0xAD},
    {"MBM29F032x", Kind::Bypass, 0x400000, 0x04, 0xD4},
    {"Am29F032", Kind::Bypass, 0x400000, 0x01, 0x41},
    {"HY29F080", Kind::Bypass, 0x100000, 0xAD, 0xD5},
    {"M29F080", Kind::Bypass, 0x100000, 0x20, 0xF1},
    {"Am29F080", Kind::Bypass, 0x100000, 0x01, 0xD5},
    {"AT49F080", Kind::Bypass, 0x100000, 0x1F, 0x23},
    {"M29F016", Kind::Bypass, 0x200000, 0x20, 0xAD},
    {"Am29F016", Kind::Bypass, 0x200000, 0x01, 0xAD},
    {"M29F032", Kind::Bypass, 0x400000, 0x20, 0xAC},
    {"M29F512B", Kind::Bypass, 0x10000, 0x20, 0x24},
    {"M29F010B", Kind::Bypass, 0x20000, 0x20, 0x20},
    {"M29F040B", Kind::Bypass, 0x80000, 0x20, 0xE2},
    {"MX29F100", Kind::ByteMode, 0x20000, 0xC2, 0x22D9},
    {"Am29F200", Kind::ByteMode, 0x40000, 0x01, 0x2251},
    {"Am29F400", Kind::ByteMode, 0x80000, 0x01, 0x22AB},
    {"Am29F800", Kind::ByteMode, 0x100000, 0x01, 0x2258},
    {"Am29F160", Kind::ByteMode, 0x200000, 0x01, 0x22D8},
    {"Am29F320", Kind::ByteMode, 0x400000, 0x01, 0x22F9},
    {"AT49F2048A", Kind::ByteMode, 0x40000, 0x1F, 0x0082},
    {"AT49F4096A", Kind::ByteMode, 0x80000, 0x1F, 0x0092},
    {"AT49F8192A", Kind::ByteMode, 0x100000, 0x1F, 0x00A0},
    {"AT49F8011", Kind::ByteMode, 0x100000, 0x1F, 0x00CB},
    {"29LV200", Kind::ByteMode, 0x40000, 0x01, 0x22BF},
    {"29LV400", Kind::ByteMode, 0x80000, 0x01, 0x22BA},
    {"29LV800", Kind::ByteMode, 0x100000, 0x01, 0x225B},
    {"29LV160", Kind::ByteMode, 0x200000, 0x01, 0x2249},
    {"29LV320", Kind::ByteMode, 0x400000, 0x01, 0x22F9},
    {"MX29F1610", Kind::StatusPage, 0x200000, 0xC2, 0x00F1},
    {"MBM29LV400", Kind::WordMode, 0x80000, 0x04, 0x22BA},
    {"MBM29LV800", Kind::WordMode, 0x100000, 0x04, 0x225B},
    {"MBM29LV160", Kind::WordMode, 0x200000, 0x04, 0x2249},
    {"SST39LF/VF100A", Kind::WordMode, 0x20000, 0xBF, 0x2788},
    {"SST39LF/VF200A", Kind::WordMode, 0x40000, 0xBF, 0x2789},
    {"SST39LF/VF400A", Kind::WordMode, 0x80000, 0xBF, 0x2780},
    {"SST39LF/VF800A", Kind::WordMode, 0x100000, 0xBF, 0x2781},
    {"SST39LF/VF160A", Kind::WordMode, 0x200000, 0xBF, 0x2782},
};

// A 16-bit part in byte mode in the 8-bit socket or behind the 16-bit
// adapter: Atmel's without unlock bypass and CFI, SST's with 4 KiB sectors.
void WordWidePart(JedecFlashModel::Config& c, Kind kind) {
  const bool atmel = c.maker == 0x1F;
  const bool sst = c.maker == 0xBF;
  c.cfi = !atmel && !sst;  // the SST parts answer CFI only to the three-cycle entry
  c.unlockBypass = !atmel && !sst;
  c.sectors = sst ? Uniform(c.size, 0x1000) : BootBottom(c.size);
  c.timing = atmel ? Atmel() : Amd();
  if (kind == Kind::WordMode) {
    c.wordMode = true;
    c.unlock1 = 0x555, c.unlock2 = 0x2AA, c.commandLines = 0x7FF;
    c.bypassExit = 0xF0;  // the reset of Fujitsu's fast mode
    c.timing = Fujitsu();
    if (sst) {
      c.unlock1 = 0x5555, c.unlock2 = 0x2AAA, c.commandLines = 0x7FFF;
      c.timing = Sst();
    }
    return;
  }
  c.byteModeOf16 = true;
  c.hasResetPin = true;
  c.unlock1 = 0xAAA, c.unlock2 = 0x555, c.commandLines = 0xFFF;
  if (atmel) c.unlock1 = 0xAAAA, c.unlock2 = 0x5555, c.commandLines = 0xFFFF;
  if (kind == Kind::StatusPage) {
    // MX29F1610: 16 sectors of 128 KiB, commands on A-1..A14, the page
    // program with its status register, no RESET pin.
    c.statusRegister = true;
    c.hasResetPin = false;
    c.cfi = c.unlockBypass = false;
    c.unlock1 = 0xAAAA, c.unlock2 = 0x5555, c.commandLines = 0xFFFF;
    c.sectors = Uniform(c.size, 0x20000);
  }
}

JedecFlashModel::Config PartConfig(const SheetPart& part) {
  JedecFlashModel::Config c;
  c.name = part.name;
  c.size = part.size;
  c.maker = part.maker;
  c.device = part.device;
  c.idOnSheet = part.idOnSheet;
  c.sectors = Uniform(c.size, std::max<uint32_t>(c.size / 8, 0x1000));
  c.timing = Amd();
  switch (part.kind) {
    case Kind::Plain:
      break;
    case Kind::Sst39:
      c.cfi = true;
      c.timing = Sst();
      break;
    case Kind::Mxic:
      c.mxicProtect = true;
      c.sectors = Uniform(c.size, 0x10000);
      break;
    case Kind::StProtect:
    case Kind::EonProtect:
      c.hvProtect = true;
      c.unprotectAddress = part.kind == Kind::StProtect ? 0x9040 : 0x42;
      c.sectors = Uniform(c.size, c.size / 8);
      break;
    case Kind::AtmelBoot:
      c.hasResetPin = true;
      c.timing = Atmel();
      break;
    case Kind::Bypass:
      c.hasResetPin = true;
      c.sectors = Uniform(c.size, c.size <= 0x20000 ? c.size / 8 : 0x10000);
      c.unlockBypass = true;
      c.cfi = true;
      break;
    case Kind::ByteMode:
    case Kind::StatusPage:
    case Kind::WordMode:
      WordWidePart(c, part.kind);
      break;
  }
  switch (part.layout) {
    case Layout::Default: break;
    case Layout::Mx001B: c.sectors = {0x00000, 0x02000, 0x03000, 0x04000, 0x06000, 0x08000, 0x10000}; break;
    case Layout::Mx001T: c.sectors = {0x00000, 0x10000, 0x18000, 0x1A000, 0x1C000, 0x1D000, 0x1E000}; break;
    case Layout::BootBottom: c.sectors = BootBottom(c.size); break;
    case Layout::BootTop: c.sectors = BootTop(c.size); break;
  }
  // The lockable boot block: the bottom or top sector of the boot-block parts.
  if (part.kind == Kind::AtmelBoot) {
    c.bootSectors = {part.layout == Layout::BootTop ? static_cast<int>(c.sectors.size()) - 1 : 0};
  }
  return c;
}

}  // namespace

std::optional<JedecFlashModel::Config> JedecChipConfig(std::string_view name) {
  const SheetPart* p = NamedPart(kParts, name);
  if (!p) return std::nullopt;
  return PartConfig(*p);
}

std::unique_ptr<ChipModel> MakeJedecFlashChip(std::string_view name) {
  auto config = JedecChipConfig(name);
  if (!config) return nullptr;
  return std::make_unique<JedecFlashModel>(std::move(*config));
}

ChipFacts JedecFlashModel::Facts() const {
  // In byte mode a 16-bit part answers the low byte of its device word.
  const bool word = config_.wordMode;
  return {config_.size, 0, config_.idOnSheet, config_.maker,
          word ? config_.device : static_cast<uint16_t>(config_.device & 0xFF)};
}

}  // namespace tilvar::sim
