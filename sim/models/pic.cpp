#include "sim/models/pic.h"
#include "sim/models/named_parts.h"
#include "sim/factory.h"

#include <algorithm>

namespace tilvar::sim {

namespace {

// Microseconds to ticks, rounded up so a minimum stays a minimum.
constexpr int64_t Us(double us) { return static_cast<int64_t>(us / 0.8381) + 1; }

enum Cmd {
  kLoadConfig = 0, kCpErase1 = 1, kLoadData = 2, kLoadDataDm = 3, kRead = 4, kReadDm = 5, kIncrement = 6,
  kCpErase7 = 7, kBeginProgramming = 8, kBulkErase = 9, kBulkEraseDm = 11, kEndOtp = 14,
  kEndProgramming = 23, kBeginProgrammingOnly = 24, kChipErase = 31,
};

}  // namespace

PicModel::PicModel(Config config)
    : config_(config),
      raw_(static_cast<size_t>(WordSlots()) * 2 + config.eeprom, 0xFF),
      pulses_(WordSlots(), 0),
      latch_(static_cast<size_t>(std::max(config.latch, 4)), 0x3FFF),
      latched_(latch_.size(), false) {
  UvErase();
  if (config_.osccalWord >= 0 && !config_.windowed) SetWord(static_cast<uint32_t>(config_.osccalWord), config_.osccal);
  if (config_.bandgap) SetWord(0x2007, static_cast<uint16_t>((Word(0x2007) & 0x0FFF) | (config_.bandgapBits << 12)));
  pulses_.assign(pulses_.size(), 0);
}

void PicModel::UvErase() {
  for (uint32_t i = 0; i < WordSlots(); ++i) {
    raw_[2 * i] = static_cast<uint8_t>(Blank());
    raw_[2 * i + 1] = static_cast<uint8_t>(Blank() >> 8);
  }
  std::fill(raw_.begin() + EeOffset(), raw_.end(), 0xFF);
  pulses_.assign(pulses_.size(), 0);
}

uint32_t PicModel::Index(uint32_t a, bool& valid) const {
  valid = true;
  if (a < config_.words) return a;
  if (config_.core == Core::Otp12) {
    if (a >= config_.words && a < config_.words + 4) return a;
    if (a == 0xFFF) return config_.words + 4;
  } else if (a >= 0x2000 && a < 0x2008) {
    return config_.words + (a - 0x2000);
  }
  valid = false;
  return 0;
}

uint16_t PicModel::Word(uint32_t a) const {
  bool valid;
  const uint32_t i = Index(a, valid);
  if (!valid) return 0;
  return static_cast<uint16_t>(raw_[2 * i] | (raw_[2 * i + 1] << 8));
}

void PicModel::SetWord(uint32_t a, uint16_t v) {
  bool valid;
  const uint32_t i = Index(a, valid);
  if (!valid) return;
  v &= Blank();
  raw_[2 * i] = static_cast<uint8_t>(v);
  raw_[2 * i + 1] = static_cast<uint8_t>(v >> 8);
}

int PicModel::Pulses(uint32_t a) const {
  bool valid;
  const uint32_t i = Index(a, valid);
  return valid ? pulses_[i] : 0;
}

bool PicModel::ProgramProtected() const {
  return config_.cpMask != 0 && (Word(ConfigAddress()) & config_.cpMask) != config_.cpMask;
}
bool PicModel::DataProtected() const {
  return config_.cpdMask != 0 && (Word(ConfigAddress()) & config_.cpdMask) != config_.cpdMask;
}

void PicModel::PowerOff(const BoardLines&, int64_t now) {
  if (Busy(now) || external_) Violation("supply removed during a programming cycle");
  powered_ = false;
  inMode_ = false;
  external_ = false;
  busyUntil_ = 0;
  busyFrom_ = -1;
  out_ = true;
}

void PicModel::Enter(int64_t now) {
  inMode_ = true;
  enteredAt_ = now;
  pc_ = config_.core == Core::Otp12 ? 0xFFF : 0;
  phase_ = Phase::Command;
  bits_ = 0;
  shift_ = 0;
  out_ = true;
  firstEdge_ = true;
  lastWasCommand_ = false;
  lastEnd_ = now;
  armed1_ = armed17_ = false;
  bulkArmed_ = 0;
  external_ = false;
  latched_.assign(latched_.size(), false);
  busyFrom_ = -1;
  busyUntil_ = 0;
}

void PicModel::Leave(int64_t now) {
  if (Busy(now) || external_) Violation("MCLR left Vpp during a programming cycle");
  external_ = false;
}

void PicModel::Rise(int64_t now) {
  if (firstEdge_) {
    firstEdge_ = false;
    if (now - enteredAt_ < config_.timing.tHLD0) Violation("clock within tHLD0 of Vpp");
    if (phase_ == Phase::Command) {
      if (now - lastEnd_ < config_.timing.tDLY2)
        Violation("command within tDLY2 of the last one");
      if (Busy(now)) Violation("command during a programming cycle (tPROG/tERA)");
    } else if (now - lastEnd_ < config_.timing.tDLY1) {
      Violation("data within tDLY1 of its command");
    }
  }
  if (phase_ == Phase::DataOut) {
    // Clock k (1-based) drives bit k - 2; the start and stop clocks release.
    const int k = bits_ + 1;
    out_ = k >= 2 && k <= 15 ? ((outWord_ >> (k - 2)) & 1) != 0 : true;
  }
}

void PicModel::Fall(bool data, int64_t now) {
  switch (phase_) {
    case Phase::Command:
      if (data) shift_ |= 1u << bits_;
      if (++bits_ < 6) return;
      lastWasCommand_ = true;
      lastEnd_ = now;
      bits_ = 0;
      firstEdge_ = true;
      {
        const int cmd = static_cast<int>(shift_ & 0x3F);
        shift_ = 0;
        if (Busy(now)) return;  // ignored (the violation is logged)
        Execute(cmd, now);
      }
      return;
    case Phase::DataIn:
      if (data) shift_ |= 1u << bits_;
      if (++bits_ < 16) return;
      DataLoaded(static_cast<uint16_t>((shift_ >> 1) & 0x3FFF));
      break;
    case Phase::DataOut:
      if (++bits_ < 16) return;
      out_ = true;
      break;
  }
  phase_ = Phase::Command;
  bits_ = 0;
  shift_ = 0;
  lastWasCommand_ = false;
  lastEnd_ = now;
  firstEdge_ = true;
}

void PicModel::StartCycle(int64_t now, int64_t length) {
  busyFrom_ = now;
  busyUntil_ = now + length;
  if (!neverEnds_) busyFrom_ = -1;
}

void PicModel::Execute(int cmd, int64_t now) {
  const bool otp = config_.core != Core::Flash14;
  const bool core12 = config_.core == Core::Otp12;
  if (external_) {
    const int end = otp ? kEndOtp : kEndProgramming;
    if (cmd != end) {
      Violation("command " + std::to_string(cmd) + " during an externally timed programming cycle");
      return;
    }
    EndExternal(now);
    return;
  }
  const bool seq17 = armed17_;
  armed17_ = armed1_ && cmd == kCpErase7 && config_.cpDisableErase;
  armed1_ = cmd == kCpErase1 && config_.cpDisableErase;
  switch (cmd) {
    case kLoadConfig:
    case kLoadData:
    case kLoadDataDm:
      if ((cmd == kLoadConfig && core12) || (cmd == kLoadDataDm && otp)) break;
      pendingCmd_ = cmd;
      phase_ = Phase::DataIn;
      return;
    case kRead:
    case kReadDm:
      if (cmd == kReadDm && otp) break;
      pendingCmd_ = cmd;
      outWord_ = cmd == kRead ? ReadOut()
                              : static_cast<uint16_t>(config_.eeprom == 0 || DataProtected()
                                                          ? 0
                                                          : Eeprom(pc_ % config_.eeprom));
      phase_ = Phase::DataOut;
      return;
    case kIncrement:
      Increment();
      return;
    case kCpErase1:
    case kCpErase7:
      if (!config_.cpDisableErase) Note("command " + std::to_string(cmd) + " not implemented");
      return;
    case kBeginProgramming:
      if (otp) {
        external_ = true;
        externalFrom_ = now;
        return;
      }
      if (seq17) {
        // The code-protect erase: everything, the protection included.
        EraseProgram(true);
        EraseData();
        StartCycle(now, config_.timing.tERA);
        return;
      }
      if (bulkArmed_) {
        if (bulkArmed_ == kBulkErase) {
          EraseProgram(InConfigSpace());
        } else {
          EraseData();
        }
        bulkArmed_ = 0;
        StartCycle(now, config_.timing.tERA);
        return;
      }
      if (lastLoadData_) {
        if (config_.eeprom != 0 && !DataProtected()) SetEeprom(pc_ % config_.eeprom, static_cast<uint8_t>(eeLatch_));
        ++writes_;
      } else {
        WriteLatches(config_.cmd8Erases);
      }
      StartCycle(now, config_.timing.tPROG);
      return;
    case kBeginProgrammingOnly:
      if (otp) break;
      if (config_.externalTiming) {
        external_ = true;
        externalFrom_ = now;
        return;
      }
      WriteLatches(false);
      StartCycle(now, config_.timing.tPROG);
      return;
    case kBulkErase:
    case kBulkEraseDm:
      if (!config_.bulkErase) break;
      if (config_.bulkNeeds8) {
        bulkArmed_ = cmd;
        return;
      }
      if (cmd == kBulkErase) {
        EraseProgram(InConfigSpace());
      } else {
        EraseData();
      }
      StartCycle(now, config_.timing.tERA);
      return;
    case kChipErase:
      if (!config_.chipErase31) break;
      EraseProgram(InConfigSpace());
      EraseData();
      StartCycle(now, config_.timing.tERA);
      return;
    case kEndProgramming:
      if (!config_.externalTiming) break;
      Note("end programming without a programming cycle");
      return;
    default:
      break;
  }
  Note("command " + std::to_string(cmd) + " not implemented");
}

void PicModel::DataLoaded(uint16_t word) {
  if (pendingCmd_ == kLoadConfig) {
    pc_ = 0x2000;
    lastLoadData_ = false;
  }
  if (pendingCmd_ == kLoadDataDm) {
    eeLatch_ = static_cast<uint16_t>(word & 0xFF);
    lastLoadData_ = true;
    return;
  }
  lastLoadData_ = false;
  const size_t k = config_.core == Core::Flash14 ? pc_ % latch_.size() : 0;
  latch_[k] = static_cast<uint16_t>(word & Blank());
  latched_[k] = true;
}

uint16_t PicModel::ReadOut() const {
  const bool program = config_.core == Core::Otp12 ? pc_ < config_.words : pc_ < 0x2000;
  if (program && ProgramProtected()) return 0;
  if (config_.core != Core::Otp12 && pc_ == 0x2006) return config_.deviceId ? config_.deviceId : 0x3FFF;
  return Word(pc_);
}

void PicModel::Increment() {
  if (config_.core == Core::Otp12) {
    pc_ = (pc_ + 1) & 0xFFF;
  } else if (pc_ >= 0x2000) {
    pc_ = 0x2000 | ((pc_ + 1) & 0x1FFF);
  } else {
    pc_ = (pc_ + 1) & 0x1FFF;
  }
}

void PicModel::WriteWord(uint32_t a, uint16_t v, bool erase) {
  bool valid;
  Index(a, valid);
  if (!valid || a == 0x2006 || static_cast<int64_t>(a) == deadWord_) return;
  const bool program = a < config_.words;
  if (program && ProgramProtected()) return;
  ++writes_;
  SetWord(a, erase ? v : static_cast<uint16_t>(Word(a) & v));
}

void PicModel::WriteLatches(bool erase) {
  const uint32_t n = static_cast<uint32_t>(config_.latch);
  const bool config = pc_ >= 0x2000;
  if (n > 1 && (!config || pc_ < 0x2004)) {
    const uint32_t row = pc_ & ~(n - 1) & (config ? ~3u | 0x2000u : ~0u);
    const uint32_t span = config ? 4 : n;
    for (uint32_t i = 0; i < span; ++i) {
      const size_t k = (row + i) % latch_.size();
      if (latched_[k]) WriteWord(row + i, latch_[k], erase);
    }
  } else {
    const size_t k = pc_ % latch_.size();
    if (latched_[k]) WriteWord(pc_, latch_[k], erase);
  }
  latched_.assign(latched_.size(), false);
  latch_.assign(latch_.size(), 0x3FFF);
}

void PicModel::EndExternal(int64_t now) {
  external_ = false;
  const int64_t width = now - externalFrom_;
  if (width < config_.timing.tPROG2) {
    Note("programming pulse shorter than tPROG");
    latched_.assign(latched_.size(), false);
    StartCycle(now, config_.timing.tDIS);
    return;
  }
  if (config_.core != Core::Flash14) {
    // One pulse on the addressed cell; it takes the data after enough of them.
    bool valid;
    const uint32_t i = Index(pc_, valid);
    const bool program = config_.core == Core::Otp12 ? pc_ < config_.words : pc_ < 0x2000;
    if (valid && latched_[0] && static_cast<int64_t>(pc_) != deadWord_ && !(program && ProgramProtected())) {
      ++pulses_[i];
      if (pulsesNeeded_ > 0 && pulses_[i] >= pulsesNeeded_) SetWord(pc_, static_cast<uint16_t>(Word(pc_) & latch_[0]));
    }
  } else if (lastLoadData_) {
    if (config_.eeprom != 0 && !DataProtected()) SetEeprom(pc_ % config_.eeprom, static_cast<uint8_t>(eeLatch_));
    ++writes_;
  } else {
    WriteLatches(false);
  }
  StartCycle(now, config_.timing.tDIS);
}

void PicModel::EraseProgram(bool withConfig) {
  ++erases_;
  // Protected program memory only goes with the configuration.
  if (ProgramProtected() && !withConfig && config_.cpDisableErase) {
    Note("bulk erase refused: code protection on");
    return;
  }
  for (uint32_t a = 0; a < config_.words; ++a) SetWord(a, Blank());
  if (withConfig) {
    for (uint32_t a = 0x2000; a < 0x2008; ++a)
      if (a != 0x2006) SetWord(a, Blank());
  }
}

void PicModel::EraseData() {
  if (config_.eeprom == 0) return;
  std::fill(raw_.begin() + EeOffset(), raw_.end(), 0xFF);
}

// ---------------------------------------------------------------------------
// The parts

namespace {

PicTiming FlashTiming(double tprogUs, double teraUs, double tprog2Us = 1000, double tdisUs = 0.5) {
  return {Us(5), Us(1), Us(1), Us(tprogUs), Us(teraUs), Us(tprog2Us), Us(tdisUs)};
}
// OTP parts: one programming pulse of at least 100 us, ended by command 14.
PicTiming OtpTiming() { return {Us(5), Us(1), Us(1), 0, 0, Us(100), Us(0.5)}; }

}  // namespace

namespace {

// How a part programs and erases, from its programming sheet.
enum class Kind {
  C84,     // 16C84: one-word latch, erase-and-write cycles, CP in bit 4
  F84,     // 16F84, 16F83: as the 16C84, CP in bits 13:4, 10 ms cycles
  F84A,    // 16F84A: 4 ms cycles
  F62x,    // 16F627/628: code-protect erase pair, then bulk erases
  F62xA,   // 16F627A/628A: bulk erases, program cycles without the erase pair
  F81x,    // 16F818/819: four-word latch, externally timed rows, chip erase
  F87x,    // 16F870-877: as the 16F62x, 4 ms cycles
  F87xA,   // 16F873A-877A: eight-word latch, externally timed rows, chip erase
  F6xx,    // 12F629/675, 16F630/676: program-only cycles, OSCCAL and bandgap from the factory
  Otp12,   // 12C5xx, 16C505: 12-bit core, OSCCAL in the last word
  Otp12JW, // the windowed 12C5xx: UV-erasable, no calibration written
  Otp14,   // 16C6xx/7xx, 12C67x: 14-bit core OTP (the knob counts the JW packages)
};

struct PicPart {
  const char* name;
  Kind kind;
  uint32_t words;
  uint32_t eeprom;
  uint16_t deviceId;  // at 0x2006; 0: none
};

// Device IDs from the parts' programming sheets (revision bits 0).
constexpr PicPart kParts[] = {
    {"PIC16C84", Kind::C84, 1024, 64, 0},
    {"PIC16F84", Kind::F84, 1024, 64, 0},
    {"PIC16F84A", Kind::F84A, 1024, 64, 0x0560},
    {"PIC16F83", Kind::F84, 512, 64, 0},
    {"PIC16F627", Kind::F62x, 1024, 128, 0x07A0},
    {"PIC16F628", Kind::F62x, 2048, 128, 0x07C0},
    {"PIC16F627A", Kind::F62xA, 1024, 128, 0x1040},
    {"PIC16F628A", Kind::F62xA, 2048, 128, 0x1060},
    {"PIC16F818", Kind::F81x, 1024, 128, 0x04C0},
    {"PIC16F819", Kind::F81x, 2048, 256, 0x04E0},
    {"PIC16F870", Kind::F87x, 2048, 64, 0x0D00},
    {"PIC16F871", Kind::F87x, 2048, 64, 0x0D20},
    {"PIC16F872", Kind::F87x, 2048, 64, 0x08E0},
    {"PIC16F873", Kind::F87x, 4096, 128, 0x0960},
    {"PIC16F874", Kind::F87x, 4096, 128, 0x0920},
    {"PIC16F876", Kind::F87x, 8192, 256, 0x09E0},
    {"PIC16F877", Kind::F87x, 8192, 256, 0x09A0},
    {"PIC16F873A", Kind::F87xA, 4096, 128, 0x0E40},
    {"PIC16F874A", Kind::F87xA, 4096, 128, 0x0E60},
    {"PIC16F876A", Kind::F87xA, 8192, 256, 0x0E00},
    {"PIC16F877A", Kind::F87xA, 8192, 256, 0x0E20},
    {"PIC12F629", Kind::F6xx, 1024, 128, 0x0F80},
    {"PIC12F675", Kind::F6xx, 1024, 128, 0x0FC0},
    {"PIC16F630", Kind::F6xx, 1024, 128, 0x10C0},
    {"PIC16F676", Kind::F6xx, 1024, 128, 0x10E0},
    {"PIC12C508", Kind::Otp12, 512, 0, 0},
    {"PIC12CE518", Kind::Otp12, 512, 0, 0},
    {"PIC12C509", Kind::Otp12, 1024, 0, 0},
    {"PIC12CE519", Kind::Otp12, 1024, 0, 0},
    {"PIC12C508JW", Kind::Otp12JW, 512, 0, 0},
    {"PIC12C509JW", Kind::Otp12JW, 1024, 0, 0},
    {"PIC16C505", Kind::Otp12, 1024, 0, 0},
    {"PIC16C620", Kind::Otp14, 512, 0, 0},
    {"PIC16C621", Kind::Otp14, 1024, 0, 0},
    {"PIC16C622", Kind::Otp14, 2048, 0, 0},
    {"PIC16CE623", Kind::Otp14, 512, 0, 0},
    {"PIC16CE624", Kind::Otp14, 1024, 0, 0},
    {"PIC16CE625", Kind::Otp14, 2048, 0, 0},
    {"PIC12C671", Kind::Otp14, 1024, 0, 0},
    {"PIC12CE673", Kind::Otp14, 1024, 0, 0},
    {"PIC12C672", Kind::Otp14, 2048, 0, 0},
    {"PIC12CE674", Kind::Otp14, 2048, 0, 0},
    {"PIC16C710", Kind::Otp14, 512, 0, 0},
    {"PIC16C711", Kind::Otp14, 1024, 0, 0},
    {"PIC16C62A", Kind::Otp14, 2048, 0, 0},
    {"PIC16C64A", Kind::Otp14, 2048, 0, 0},
    {"PIC16C72", Kind::Otp14, 2048, 0, 0},
    {"PIC16C63", Kind::Otp14, 4096, 0, 0},
    {"PIC16C65A", Kind::Otp14, 4096, 0, 0},
    {"PIC16C73A", Kind::Otp14, 4096, 0, 0},
    {"PIC16C74A", Kind::Otp14, 4096, 0, 0},
    {"PIC16C66", Kind::Otp14, 8192, 0, 0},
    {"PIC16C67", Kind::Otp14, 8192, 0, 0},
    {"PIC16C76", Kind::Otp14, 8192, 0, 0},
    {"PIC16C77", Kind::Otp14, 8192, 0, 0},
};

PicModel::Config ConfigOf(const PicPart& part) {
  PicModel::Config c;
  c.name = part.name;
  c.core = PicModel::Core::Flash14;
  c.words = part.words;
  c.eeprom = part.eeprom;
  c.deviceId = part.deviceId;
  switch (part.kind) {
    case Kind::C84:
    case Kind::F84:
    case Kind::F84A:
      c.cpDisableErase = c.bulkErase = c.bulkNeeds8 = true;
      c.cpMask = part.kind == Kind::C84 ? 0x0010 : 0x3FF0;
      c.timing = part.kind == Kind::F84A ? FlashTiming(4000, 10000) : FlashTiming(10000, 10000);
      break;
    case Kind::F62x:
    case Kind::F87x:
      c.cpDisableErase = c.bulkErase = c.bulkNeeds8 = true;
      c.cpMask = part.kind == Kind::F62x ? 0x3C00 : 0x3030;
      c.cpdMask = 0x0100;
      c.timing = part.kind == Kind::F62x ? FlashTiming(8000, 10000) : FlashTiming(4000, 8000);
      break;
    case Kind::F62xA:
      c.bulkErase = true;
      c.cpMask = 0x2000;
      c.cpdMask = 0x0100;
      c.timing = FlashTiming(5000, 6000);
      break;
    case Kind::F81x:
    case Kind::F87xA:
      c.latch = part.kind == Kind::F81x ? 4 : 8;
      c.bulkErase = c.chipErase31 = c.externalTiming = true;
      c.cpMask = 0x2000;
      c.cpdMask = 0x0100;
      c.timing = part.kind == Kind::F81x ? FlashTiming(2000, 2000, 1000) : FlashTiming(4000, 8000, 1000);
      break;
    case Kind::F6xx:
      c.bulkErase = true;
      c.cmd8Erases = false;
      c.cpMask = 0x0080;
      c.cpdMask = 0x0100;
      c.osccalWord = 0x3FF;
      c.osccal = 0x3458;
      c.bandgap = true;
      c.bandgapBits = 2;
      c.timing = FlashTiming(2500, 6000);
      break;
    case Kind::Otp12:
    case Kind::Otp12JW:
      c.core = PicModel::Core::Otp12;
      c.windowed = part.kind == Kind::Otp12JW;
      c.cpMask = 0x0008;
      c.osccalWord = static_cast<int32_t>(c.words - 1);
      c.osccal = 0x0C70;  // MOVLW: the factory calibration
      c.timing = OtpTiming();
      break;
    case Kind::Otp14:
      c.core = PicModel::Core::Otp14;
      c.cpMask = 0x3030;
      c.windowed = true;  // the JW packages; the knob only matters for tests
      c.timing = OtpTiming();
      break;
  }
  return c;
}

}  // namespace

std::optional<PicModel::Config> PicPartConfig(std::string_view name) {
  if (const PicPart* p = NamedPart(kParts, name)) return ConfigOf(*p);
  return std::nullopt;
}

std::unique_ptr<ChipModel> MakePicChip(std::string_view name) {
  if (auto config = PicPartConfig(name)) return std::make_unique<PicModel>(*config);
  return nullptr;
}

}  // namespace tilvar::sim
