#include "sim/models/pic.h"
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

void PicModel::PowerOn(const BoardLines&, int64_t) {
  powered_ = true;
  inMode_ = false;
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

std::optional<bool> PicModel::SerialOut(const BoardLines& l, int64_t) { return l.d0() && out_; }

void PicModel::Lines(const BoardLines& l, int64_t now) {
  const bool vpp = l.aux();
  if (vpp && !vpp_) {
    if (!powered_) {
      Note("MCLR at Vpp without VDD");
    } else if (l.d0() || l.d1()) {
      Violation("RB6/RB7 not held low while MCLR rises to Vpp");
    } else {
      Enter(now);
    }
  } else if (!vpp && vpp_ && inMode_) {
    if (Busy(now) || external_) Violation("MCLR left Vpp during a programming cycle");
    inMode_ = false;
    external_ = false;
    out_ = true;
  }
  vpp_ = vpp;
  const bool clk = l.d1();
  if (inMode_ && powered_) {
    if (clk && !clk_) {
      Rise(now);
    } else if (!clk && clk_) {
      Fall(l.d0(), now);
    }
  }
  clk_ = clk;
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

bool Has(const std::string& caption, const char* part) { return caption.find(part) != std::string::npos; }

}  // namespace

PicModel::Config PicPartConfig(int32_t tag, const std::string& caption) {
  PicModel::Config c;
  c.core = PicModel::Core::Flash14;
  switch (tag / 100) {
    case 3:  // 16C84 / 16F84 / 16F84A / 16F83: one-word latch, erase-and-write cycles
      c.name = tag == 301 ? "PIC16C84" : tag == 303 ? "PIC16F84A" : tag == 304 ? "PIC16F83" : "PIC16F84";
      c.words = tag == 304 ? 512 : 1024;
      c.eeprom = 64;
      c.deviceId = tag == 303 ? 0x0560 : 0;
      c.cpDisableErase = c.bulkErase = c.bulkNeeds8 = true;
      c.cpMask = tag == 301 ? 0x0010 : 0x3FF0;
      c.timing = tag == 303 ? FlashTiming(4000, 10000) : FlashTiming(10000, 10000);
      return c;
    case 4:
      c.words = tag % 2 == 1 ? 1024 : 2048;
      c.eeprom = 128;
      if (tag == 401 || tag == 402) {
        c.name = tag == 401 ? "PIC16F627" : "PIC16F628";
        c.deviceId = tag == 401 ? 0x07A0 : 0x07C0;
        c.cpDisableErase = c.bulkErase = c.bulkNeeds8 = true;
        c.cpMask = 0x3C00;
        c.cpdMask = 0x0100;
        c.timing = FlashTiming(8000, 10000);
      } else if (tag == 403 || tag == 404) {
        c.name = tag == 403 ? "PIC16F627A" : "PIC16F628A";
        c.deviceId = tag == 403 ? 0x1040 : 0x1060;
        c.bulkErase = true;
        c.cpMask = 0x2000;
        c.cpdMask = 0x0100;
        c.timing = FlashTiming(5000, 6000);
      } else {  // 16F818 / 16F819: four-word latch, externally timed rows, chip erase
        c.name = tag == 411 ? "PIC16F818" : "PIC16F819";
        c.eeprom = tag == 411 ? 128 : 256;
        c.deviceId = tag == 411 ? 0x04C0 : 0x04E0;
        c.latch = 4;
        c.bulkErase = c.chipErase31 = c.externalTiming = true;
        c.cpMask = 0x2000;
        c.cpdMask = 0x0100;
        c.timing = FlashTiming(2000, 2000, 1000);
      }
      return c;
    case 5:
      if (tag == 501) {
        c.words = 2048;
        c.eeprom = 64;
        c.name = Has(caption, "871") ? "PIC16F871" : Has(caption, "872") ? "PIC16F872" : "PIC16F870";
        c.deviceId = Has(caption, "871") ? 0x0D20 : Has(caption, "872") ? 0x08E0 : 0x0D00;
      } else if (tag == 502 || tag == 512) {
        c.words = 4096;
        c.eeprom = 128;
      } else {
        c.words = 8192;
        c.eeprom = 256;
      }
      if (tag < 510) {
        if (tag == 502) {
          c.name = Has(caption, "874") ? "PIC16F874" : "PIC16F873";
          c.deviceId = Has(caption, "874") ? 0x0920 : 0x0960;
        } else if (tag == 503) {
          c.name = Has(caption, "876") ? "PIC16F876" : "PIC16F877";
          c.deviceId = Has(caption, "876") ? 0x09E0 : 0x09A0;
        }
        c.cpDisableErase = c.bulkErase = c.bulkNeeds8 = true;
        c.cpMask = 0x3030;
        c.cpdMask = 0x0100;
        c.timing = FlashTiming(4000, 8000);
      } else {  // 16F87xA: eight-word latch, externally timed rows, chip erase
        if (tag == 512) {
          c.name = Has(caption, "874") ? "PIC16F874A" : "PIC16F873A";
          c.deviceId = Has(caption, "874") ? 0x0E60 : 0x0E40;
        } else {
          c.name = Has(caption, "876") ? "PIC16F876A" : "PIC16F877A";
          c.deviceId = Has(caption, "876") ? 0x0E00 : 0x0E20;
        }
        c.latch = 8;
        c.bulkErase = c.chipErase31 = c.externalTiming = true;
        c.cpMask = 0x2000;
        c.cpdMask = 0x0100;
        c.timing = FlashTiming(4000, 8000, 1000);
      }
      return c;
    case 6:  // 12F629/675, 16F630/676: program-only cycles, OSCCAL and bandgap from the factory
      c.words = 1024;
      c.eeprom = 128;
      if (tag == 601) {
        c.name = Has(caption, "629") ? "PIC12F629" : "PIC12F675";
        c.deviceId = Has(caption, "629") ? 0x0F80 : 0x0FC0;
      } else {
        c.name = Has(caption, "630") ? "PIC16F630" : "PIC16F676";
        c.deviceId = Has(caption, "630") ? 0x10C0 : 0x10E0;
      }
      c.bulkErase = true;
      c.cmd8Erases = false;
      c.cpMask = 0x0080;
      c.cpdMask = 0x0100;
      c.osccalWord = 0x3FF;
      c.osccal = 0x3458;
      c.bandgap = true;
      c.bandgapBits = 2;
      c.timing = FlashTiming(2500, 6000);
      return c;
    default:
      break;
  }
  if (tag < 200) {  // 12-bit core OTP
    c.core = PicModel::Core::Otp12;
    c.words = tag == 101 || tag == 103 ? 512 : 1024;
    c.name = tag == 101 ? "PIC12C508" : tag == 102 ? "PIC12C509" : tag == 103 ? "PIC12C508JW" : tag == 104 ? "PIC12C509JW" : "PIC16C505";
    c.windowed = tag == 103 || tag == 104;
    c.cpMask = 0x0008;
    c.osccalWord = static_cast<int32_t>(c.words - 1);
    c.osccal = 0x0C70;  // MOVLW: the factory calibration
    c.timing = OtpTiming();
    return c;
  }
  // 14-bit core OTP
  c.core = PicModel::Core::Otp14;
  c.name = "PIC16C62x";
  c.words = 2048;
  switch (tag) {
    case 201: case 204: case 207: c.words = 512; break;
    case 202: case 205: case 208: c.words = 1024; break;
    case 211: c.words = 4096; break;
    case 212: c.words = 8192; break;
    case 231: c.words = 1024; break;
    default: break;
  }
  c.cpMask = 0x3030;
  c.windowed = true;  // the JW packages; the knob only matters for tests
  c.timing = OtpTiming();
  return c;
}

std::unique_ptr<ChipModel> MakePicChip(const ChipRequest& r) {
  if (r.deviceType != 16 && r.deviceType != 17 && r.deviceType != 18) return nullptr;
  return std::make_unique<PicModel>(PicPartConfig(r.deviceVariant));
}

}  // namespace tilvar::sim
