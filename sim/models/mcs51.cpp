#include "sim/models/mcs51.h"
#include "sim/models/named_parts.h"

#include <algorithm>

namespace tilvar::sim {

namespace {
// 40-pin mode pins P3.7 P3.6 P2.7 P2.6 as bits 3..0.
enum Mode40 {
  kSignature = 0x0, kErase = 0x1, kLock2 = 0x3, kLock3 = 0x5, kLockRead = 0x7,
  kSpiOption = 0xA, kSpiRead = 0xB, kReadCode = 0xC, kWriteCode = 0xE, kLock1 = 0xF,
};
// 20-pin mode pins P3.7 P3.5 P3.4 P3.3 as bits 3..0.
enum Mode20 { k20Signature = 0x0, k20Erase = 0x1, k20Lock2 = 0x3, k20ReadCode = 0xC, k20WriteCode = 0xE, k20Lock1 = 0xF };
}  // namespace

namespace {

// How a 40-pin part programs, from its sheet.
enum class Kind {
  Flash,       // AT89C5x: 12 V flash, 2 ms byte writes
  At89S,       // AT89S8252, AT89S53: lock bits written at once from data bits 7..5
  Flash65V,    // AT89C55WD, AT89C51RC: 200 ns code pulse, 100 us lock pulse, a
               // 200-500 ns erase pulse and a 150 ms erase cycle, writes under
               // 50 us, the signature at 0x000, 0x100, 0x200
  FastFlash,   // SST89C5x, P89C51Rx2: 100 us byte writes
  Eprom,       // 87C5x: 100 us +-10 quick pulses, a cell sticks after several
};

struct Part40 {
  const char* name;
  uint32_t size;
  Kind kind;
  uint8_t sig[3];
};

// The signatures the parts answer at 0x30-0x32 (the 6.5 V parts at 0x000,
// 0x100, 0x200): the makers' codes as the chip-name tables list them.
constexpr Part40 kParts40[] = {
    {"AT89C51", 4096, Kind::Flash, {0x1E, 0x51, 0xFF}},
    {"AT89C52", 8192, Kind::Flash, {0x1E, 0x52, 0xFF}},
    {"AT89C55", 20480, Kind::Flash, {0x1E, 0x55, 0xFF}},
    {"IS89C52", 8192, Kind::Flash, {0xD5, 0x51, 0xFF}},
    {"AT89S8252", 10240, Kind::At89S, {0x1E, 0x72, 0xFF}},
    {"AT89S53", 12288, Kind::At89S, {0x1E, 0x53, 0xFF}},
    {"AT89C55WD", 20480, Kind::Flash65V, {0x1E, 0x55, 0x06}},
    {"AT89C51RC", 32768, Kind::Flash65V, {0x1E, 0x51, 0x07}},
    {"SST89C54", 20480, Kind::FastFlash, {0xBF, 0xE4, 0xFF}},
    {"SST89C58", 32768, Kind::FastFlash, {0xBF, 0xE1, 0xFF}},
    {"P89C51RB2", 16384, Kind::FastFlash, {0x15, 0xC2, 0xFF}},
    {"P89C51RC2", 32768, Kind::FastFlash, {0x15, 0xC2, 0xFF}},
    {"P89C51RD2", 65536, Kind::FastFlash, {0x15, 0xC2, 0xFF}},
    {"i87C51", 4096, Kind::Eprom, {0x89, 0x57, 0xFF}},
    {"i87C52", 8192, Kind::Eprom, {0x89, 0x51, 0xFF}},
    {"i87C54", 16384, Kind::Eprom, {0x89, 0x58, 0xFF}},
    {"i87C58", 32768, Kind::Eprom, {0x89, 0x51, 0xFF}},
    {"i87C51FA", 4096, Kind::Eprom, {0x89, 0x50, 0xFF}},
    {"i87C51FB", 4096, Kind::Eprom, {0x89, 0x5F, 0xFF}},
    {"i87C51FC", 4096, Kind::Eprom, {0x15, 0x92, 0xFF}},
    {"P87C51", 4096, Kind::Eprom, {0x15, 0x92, 0xFF}},
    {"P87C52", 8192, Kind::Eprom, {0x15, 0x97, 0xFF}},
    {"P87C524", 16384, Kind::Eprom, {0x15, 0x9D, 0xFF}},
    {"P87C528", 32768, Kind::Eprom, {0x15, 0x92, 0xFF}},
};

Mcs51Part PartOf(const Part40& t) {
  Mcs51Part p;
  p.name = t.name;
  p.size = t.size;
  std::copy(std::begin(t.sig), std::end(t.sig), p.sig);
  switch (t.kind) {
    case Kind::Flash: break;
    case Kind::At89S: p.at89S = p.readLockBits = true; break;
    case Kind::Flash65V:
      p.idAtPages = p.readLockBits = true;
      p.tGLGH = {"tGLGH", 0.2, 0};
      p.tGLGHlock = {"tGLGH", 100.0, 0};
      p.tGLGHerase = {"tGLGH", 0.2, 0.5};
      p.tWCus = 50;
      p.tEraseUs = 150000;
      break;
    case Kind::FastFlash: p.tWCus = 100; break;
    case Kind::Eprom:
      p.flash = false;
      p.tGLGH = p.tGLGHlock = {"tGLGH", 90.0, 110.0};
      p.tWCus = 0;
      p.pulsesNeeded = 5;
      break;
  }
  return p;
}

// The 20-pin parts: Atmel's, the device code by size (and the U part's own).
struct Part20 {
  const char* name;
  uint32_t size;
  uint8_t device;
};
constexpr Part20 kParts20[] = {
    {"AT89C1051", 1024, 0x11}, {"AT89C1051U", 1024, 0x12}, {"AT89C2051", 2048, 0x21}, {"AT89C4051", 4096, 0x41}};

}  // namespace

std::optional<Mcs51Part> Mcs51PartNamed(std::string_view name) {
  if (const Part40* t = NamedPart(kParts40, name)) return PartOf(*t);
  return std::nullopt;
}

std::unique_ptr<ChipModel> MakeMcs51Chip(std::string_view name) {
  if (auto part = Mcs51PartNamed(name)) return std::make_unique<Mcs51Model>(std::move(*part));
  const Part20* t = NamedPart(kParts20, name);
  return t ? std::make_unique<At89Cx051Model>(t->name, t->size, t->device) : nullptr;
}

namespace {

// The sheets set the mode pins (with address and data) first and raise Vpp
// after them (tEHSH), and drop Vpp before the mode changes: mode pins that
// move at Vpp pass the chip through codes other than the cycle's at 12 V.
constexpr const char* kModeAtVpp = "mode pins changed with Vpp present (mode before Vpp, tEHSH)";
bool ModeMovedAtVpp(int& last, bool atVpp, int mode) {
  const bool moved = atVpp && mode != last;
  last = mode;
  return moved;
}

}  // namespace

// ------------------------------------------------------------------ 40-pin

Mcs51Model::Mcs51Model(Mcs51Part part)
    : part_(std::move(part)), mem_(part_.size, 0xFF), pulses_(part_.size, 0) {}

uint32_t Mcs51Model::Address(uint32_t reg) const {
  uint32_t a = reg & 0x7FFF;
  if (part_.size > 0x8000 && (reg & 0x80000)) a |= 0x8000;
  return a;
}

void Mcs51Model::Lines(const BoardLines& l, int64_t now) {
  if (l.supply() != powered_) {
    powered_ = l.supply();
    if (!powered_) {
      if (now < busyUntil_) {
        if (erasing_) {
          Violation("supply removed during the chip erase cycle");
        } else {
          Note("supply removed during a write cycle");
        }
      }
      erasing_ = false;
      prog_ = false;
      busyUntil_ = 0;
    }
  }
  const bool vpp = l.aux();
  if (vpp != vpp_) {
    vpp_ = vpp;
    vppAt_ = now;
  }
  const int mode = static_cast<int>((l.address >> 15) & 0xF);
  if (ModeMovedAtVpp(mode_, powered_ && vpp, mode)) Violation(kModeAtVpp);
  if (!powered_) return;
  const uint32_t address = Address(l.address);
  const bool prog = l.strobe();
  if (prog && !prog_) {
    prog_ = true;
    progAt_ = now;
    progMode_ = mode;
    progAddress_ = address;
    progData_ = l.busMode() ? l.data : 0xFF;
    progVpp_ = vpp;
    if (now < busyUntil_) Violation("PROG pulse during the write cycle (tWC)");
    if (vpp) {
      CheckTime(part_.tSHGL, now - vppAt_, "PROG after Vpp");
    }
  } else if (prog && prog_) {
    if (mode != progMode_ || address != progAddress_ || (l.busMode() && l.data != progData_))
      Violation("address, mode or data changed while PROG is low");
  } else if (!prog && prog_) {
    prog_ = false;
    EndPulse(now - progAt_, now);
  }
}

void Mcs51Model::EndPulse(int64_t width, int64_t now) {
  if (!progVpp_) {
    Note("PROG pulse without Vpp: nothing written");
    return;
  }
  auto check = [&](const TimingLimit& l, const char* what) {
    CheckTime(l, width, what);
  };
  switch (progMode_) {
    case kWriteCode: {
      check(part_.tGLGH, "code write");
      if (progAddress_ >= part_.size) return;
      if (lock_ & 1) {
        Note("code write refused: lock bit 1 programmed");
        return;
      }
      erasing_ = false;
      lastAddress_ = progAddress_;
      lastData_ = progData_;
      uint8_t& n = pulses_[progAddress_];
      if (n < 255) ++n;
      if (n >= part_.pulsesNeeded) mem_[progAddress_] &= progData_;
      busyUntil_ = now + MicrosecondsToTicks(part_.tWCus);
      return;
    }
    case kLock1: case kLock2: case kLock3: {
      check(part_.tGLGHlock, "lock write");
      if (part_.at89S) {
        if (progMode_ != kLock3) {
          Note("no lock write in this mode");
          return;
        }
        // Data bits 7, 6, 5 low program LB1, LB2, LB3.
        for (int b = 0; b < 3; ++b)
          if (!(progData_ & (0x80 >> b))) lock_ |= 1 << b;
      } else {
        lock_ |= progMode_ == kLock1 ? 1 : progMode_ == kLock2 ? 2 : 4;
      }
      busyUntil_ = now + MicrosecondsToTicks(part_.tWCus);
      return;
    }
    case kSpiOption:
      check(part_.tGLGHlock, "SPI option write");
      if (!part_.at89S) {
        Note("no SPI option on this part");
        return;
      }
      // P0.0 low enables serial programming, high disables it.
      spiDisabled_ = progData_ & 0x01;
      busyUntil_ = now + MicrosecondsToTicks(part_.tWCus);
      return;
    case kErase:
      check(part_.tGLGHerase, "chip erase");
      if (!part_.flash) {
        Note("EPROM part: erased by UV light only");
        return;
      }
      std::fill(mem_.begin(), mem_.end(), 0xFF);
      std::fill(pulses_.begin(), pulses_.end(), 0);
      lock_ = 0;
      ++erases_;
      busyUntil_ = now + MicrosecondsToTicks(part_.tEraseUs);
      erasing_ = part_.tEraseUs > 0;
      return;
    default:
      Note("PROG pulse in a mode with no write");
      return;
  }
}

int Mcs51Model::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || l.busMode() || l.strobe()) return -1;
  const int mode = static_cast<int>((l.address >> 15) & 0xF);
  const uint32_t a = Address(l.address);
  auto stuck = [&](uint8_t v) { return static_cast<int>((v & ~stuckMask_) | (stuckValue_ & stuckMask_)); };
  switch (mode) {
    case kReadCode:
      if (now < busyUntil_) {
        // Data polling: the complement of the last byte's bit 7.
        return (lastData_ ^ 0x80);
      }
      if (lock_ & 2) return 0xFF;  // verify disabled
      return a < part_.size ? stuck(mem_[a]) : 0xFF;
    case kSignature:
      if (part_.idAtPages) {
        if (a == 0x000 || a == 0x030) return part_.sig[0];
        return a == 0x100 ? part_.sig[1] : a == 0x200 ? part_.sig[2] : 0xFF;
      }
      if (a >= 0x30 && a <= 0x32) return part_.sig[a - 0x30];
      return 0xFF;
    case kLockRead:
      if (part_.at89S || !part_.readLockBits) return -1;
      // A programmed lock bit reads as 1: LB1..LB3 on P0.2, P0.3, P0.4.
      return ((lock_ & 1) << 2) | ((lock_ & 2) << 2) | ((lock_ & 4) << 2);
    case kLock2:
      if (!part_.at89S) return -1;
      // LB1, LB2, LB3 on P0.2, P0.1, P0.0.
      return ((lock_ & 1) << 2) | (lock_ & 2) | ((lock_ & 4) >> 2);
    case kSpiRead:
      if (!part_.at89S) return -1;
      return 0xFE | (spiDisabled_ ? 1 : 0);
    default:
      return -1;
  }
}

// ------------------------------------------------------------------ 20-pin

At89Cx051Model::At89Cx051Model(std::string name, uint32_t size, uint8_t device)
    : name_(std::move(name)), mem_(size, 0xFF) {
  sig_[0] = 0x1E;
  sig_[1] = device;
  sig_[2] = 0xFF;
}

int At89Cx051Model::Mode(uint32_t reg) const {
  // P3.3 bit 6, P3.5 bit 7, P3.4 bit 8, P3.7 bit 9.
  return static_cast<int>(((reg >> 6) & 1) | ((reg >> 8) & 1) << 1 | ((reg >> 7) & 1) << 2 | ((reg >> 9) & 1) << 3);
}

void At89Cx051Model::Lines(const BoardLines& l, int64_t now) {
  if (l.supply() != powered_) {
    powered_ = l.supply();
    if (!powered_) {
      if (now < busyUntil_) Note("supply removed during a write cycle");
      busyUntil_ = 0;
      prog_ = xtal_ = false;
      rstLow_ = false;
    } else {
      counter_ = 0x5A5;  // undefined until RST rises
    }
  }
  const bool vpp = l.aux();
  if (vpp != vpp_) {
    vpp_ = vpp;
    vppAt_ = now;
  }
  if (ModeMovedAtVpp(mode_, powered_ && vpp, Mode(l.address))) Violation(kModeAtVpp);
  if (!powered_) return;
  const bool c3 = l.strobe();
  const uint32_t reg = l.address;
  // Where the adapter routes C3.
  const bool toProg = reg & 0x40000, toRst = reg & 0x20000, toXtal = reg & 0x18000;
  const bool rstLow = c3 && toRst;
  if (rstLow_ && !rstLow) counter_ = 0;  // RST low to high
  rstLow_ = rstLow;
  const bool xtal = c3 && toXtal && !toProg && !toRst;
  if (xtal_ && !xtal) counter_ = (counter_ + 1) & 0xFFF;
  xtal_ = xtal;
  const bool prog = c3 && toProg;
  if (prog && !prog_) {
    prog_ = true;
    progAt_ = now;
    progMode_ = Mode(reg);
    progData_ = l.busMode() ? mcu::BoardToChip(l.data) : 0xFF;
    progVpp_ = vpp;
    if (now < busyUntil_) Violation("PROG pulse during the write cycle (tWC)");
    if (vpp) {
      CheckTime(tSHGL, now - vppAt_, "PROG after Vpp");
    }
  } else if (prog && prog_) {
    if (Mode(reg) != progMode_ || (l.busMode() && mcu::BoardToChip(l.data) != progData_))
      Violation("mode or data changed while PROG is low");
  } else if (!prog && prog_) {
    prog_ = false;
    const int64_t width = now - progAt_;
    if (!progVpp_) {
      Note("PROG pulse without 12 V on RST: nothing written");
      return;
    }
    auto check = [&](const TimingLimit& lim, const char* what) {
      CheckTime(lim, width, what);
    };
    switch (progMode_) {
      case k20WriteCode:
        check(tGLGH, "code write");
        if (lock_ & 1) {
          Note("code write refused: lock bit 1 programmed");
          return;
        }
        if (counter_ < mem_.size()) mem_[counter_] &= progData_;
        lastData_ = progData_;
        busyUntil_ = now + MicrosecondsToTicks(tWCus);
        return;
      case k20Lock1: case k20Lock2:
        check(tGLGH, "lock write");
        lock_ |= progMode_ == k20Lock1 ? 1 : 2;
        busyUntil_ = now + MicrosecondsToTicks(tWCus);
        return;
      case k20Erase:
        check(tGLGHerase, "chip erase");
        std::fill(mem_.begin(), mem_.end(), 0xFF);
        lock_ = 0;
        return;
      default:
        Note("PROG pulse in a mode with no write");
        return;
    }
  }
}

int At89Cx051Model::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || l.busMode() || rstLow_ || l.aux()) return -1;
  const int mode = Mode(l.address);
  if (mode == k20ReadCode) {
    if (now < busyUntil_) return mcu::ChipToBoard(lastData_ ^ 0x80);
    if (lock_ & 2) return 0xFF;
    const uint8_t v = counter_ < mem_.size() ? mem_[counter_] : 0xFF;
    return mcu::ChipToBoard(static_cast<uint8_t>((v & ~stuckMask_) | (stuckValue_ & stuckMask_)));
  }
  if (mode == k20Signature) return mcu::ChipToBoard(counter_ < 3 ? sig_[counter_] : 0xFF);
  return -1;
}

}  // namespace tilvar::sim
