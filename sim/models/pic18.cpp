#include "sim/models/pic18.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "sim/models/named_parts.h"

namespace tilvar::sim {

namespace {

// The programming guide's timing requirements (its Table 5-1) and
// the data sheet's data EEPROM write time.
constexpr TimingLimit kP5{"P5 TDLY1", 0.02};     // 4-bit command to its operand
constexpr TimingLimit kP5A{"P5A TDLY1A", 0.02};  // operand to the next 4-bit command
constexpr TimingLimit kP6{"P6 TDLY2", 0.02};     // 4-bit command to the read of its data
constexpr TimingLimit kP9{"P9 TDLY5", 1000};     // PGC high: the programming time
constexpr TimingLimit kP10{"P10 TDLY6", 5};      // PGC low after programming: the high-voltage discharge
constexpr TimingLimit kP11{"P11 TDLY7", 5000};   // a self-timed bulk erase
constexpr TimingLimit kP12{"P12 THLD2", 2};      // input data hold from MCLR rising
constexpr TimingLimit kP13{"P13 TSET2", 0.1};    // VDD set up before MCLR rises
constexpr double kTdewUs = 4000;                 // D122 TDEW: a data EEPROM erase/write cycle

enum : int { kTblrd = 0x8, kTblrdInc = 0x9, kTblrdDec = 0xA, kTblrdPreInc = 0xB, kShiftTablat = 0x2,
             kTblwt = 0xC, kTblwtInc = 0xD, kTblwtDec = 0xE, kTblwtProgram = 0xF };

// The special function registers the programming sequences address.
enum : uint8_t { kTBLPTRU = 0xF8, kTBLPTRH = 0xF7, kTBLPTRL = 0xF6, kTABLAT = 0xF5, kEEADRH = 0xAA, kEEADR = 0xA9,
                 kEEDATA = 0xA8, kEECON2 = 0xA7, kEECON1 = 0xA6 };
enum : uint8_t { kRD = 0x01, kWR = 0x02, kWREN = 0x04, kCFGS = 0x40, kEEPGD = 0x80 };

bool IsRead(int command) { return command == kShiftTablat || (command >= kTblrd && command <= kTblrdPreInc); }

}  // namespace

Pic18Model::Pic18Model(Config config)
    : config_(config), raw_(static_cast<size_t>(config.bytes) + 8 + kConfigBytes + config.eeprom, 0xFF) {
  for (uint32_t k = 0; k < kConfigBytes; ++k) raw_[ConfigOffset() + k] = ConfigMask(k);
}

uint8_t Pic18Model::ConfigMask(uint32_t k) const {
  // CONFIG1H..CONFIG7H as the data sheet's configuration bit table gives
  // them; unimplemented bits and bytes read 0.
  static constexpr uint8_t kMask[kConfigBytes] = {0x00, 0x27, 0x0F, 0x0F, 0x00, 0x01, 0x85,
                                                  0x00, 0x0F, 0xC0, 0x0F, 0xE0, 0x0F, 0x40};
  if (k >= kConfigBytes) return 0;
  return k == 5 && !config_.ccp2mx ? 0 : kMask[k];
}

uint8_t Pic18Model::At(uint32_t a) const {
  if (a < config_.bytes) return raw_[a];
  if (a >= kIdAddress && a < kIdAddress + 8) return raw_[IdOffset() + a - kIdAddress];
  if (a >= kConfigAddress && a < kConfigAddress + kConfigBytes) return raw_[ConfigOffset() + a - kConfigAddress];
  if (a == 0x3FFFFE) return static_cast<uint8_t>(config_.deviceId | config_.revision);
  if (a == 0x3FFFFF) return static_cast<uint8_t>(config_.deviceId >> 8);
  return 0;
}

void Pic18Model::Set(uint32_t a, uint8_t v) {
  if (a < config_.bytes) raw_[a] = v;
  if (a >= kIdAddress && a < kIdAddress + 8) raw_[IdOffset() + a - kIdAddress] = v;
  if (a >= kConfigAddress && a < kConfigAddress + kConfigBytes)
    raw_[ConfigOffset() + a - kConfigAddress] = static_cast<uint8_t>(v & ConfigMask(a - kConfigAddress));
}

// The boot block (0-0x1FF) under CPB, then 8 KiB blocks under CP0..CP3:
// a protected block reads 0 and takes no write over ICSP.
bool Pic18Model::BlockProtected(uint32_t a) const {
  if (a >= config_.bytes) return false;
  if (a < 0x200) return (At(kConfigAddress + 9) & 0x40) == 0;
  return (At(kConfigAddress + 8) >> (a / kPanel) & 1) == 0;
}

void Pic18Model::PowerOff(const BoardLines&, int64_t now) {
  if (inMode_) Close(now, "supply removed");
  powered_ = inMode_ = false;
  out_ = true;
}

// Programming mode ends (how): a self-timed erase or write cut short is a
// violation; an erase that had its time takes effect.
void Pic18Model::Close(int64_t now, const std::string& how) {
  if (eraseUntil_ >= 0 && (neverEnds_ || now < eraseUntil_)) Violation(how + " during a bulk erase");
  if (eeUntil_ >= 0 && (neverEnds_ || now < eeUntil_)) Violation(how + " during a data EEPROM write");
  if (eraseUntil_ >= 0 && !neverEnds_ && now >= eraseUntil_) Erase(eraseOption_);
  eraseUntil_ = eeUntil_ = -1;
}

void Pic18Model::Enter(int64_t now) {
  CheckTime(kP13, now - poweredAt_, "VDD before MCLR rose");
  inMode_ = true;
  enteredAt_ = now;
  anyClock_ = false;
  phase_ = Phase::Command;
  bits_ = 0;
  shift_ = 0;
  firstEdge_ = true;
  out_ = true;
  lastFall_ = now;
  w_ = tablat_ = eecon1_ = eeadr_ = eeadrh_ = eedata_ = 0;
  tblptr_ = 0;
  unlock_ = 0;
  multiPanel_ = false;
  for (int p = 0; p < 4; ++p) {
    std::fill(std::begin(buffer_[p]), std::end(buffer_[p]), 0xFF);
    loaded_[p] = false;
  }
  configLoaded_ = false;
  pending_ = Pending::None;
  eraseUntil_ = eeUntil_ = -1;
  afterProgram_ = false;
}

void Pic18Model::Leave(int64_t now) { Close(now, "MCLR left VIHH"); }

void Pic18Model::Rise(int64_t now) {
  if (firstEdge_) {
    firstEdge_ = false;
    if (!anyClock_) {
      anyClock_ = true;
      CheckTime(kP12, now - enteredAt_, "first clock after MCLR rose");
    }
    if (phase_ == Phase::Command) {
      CheckTime(kP5A, now - lastFall_, "command after an operand");
    } else {
      CheckTime(IsRead(command_) ? kP6 : kP5, now - lastFall_, "operand after its command");
      if (afterProgram_) CheckTime(kP10, now - lastFall_, "operand after the programming clock");
      afterProgram_ = false;
      if (eraseUntil_ >= 0) {
        // The erase needs P11, and P10 after it, with the operand held off.
        if (neverEnds_ || now < eraseUntil_ + MicrosecondsToTicks(kP10.minUs)) {
          Violation("operand clocked during a bulk erase (P11 + P10)");
        } else {
          Erase(eraseOption_);
        }
        eraseUntil_ = -1;
      }
    }
  }
  if (phase_ == Phase::Command && bits_ == 3 && pending_ == Pending::Program) highFrom_ = now;
  if (phase_ == Phase::Operand && IsRead(command_) && bits_ >= 8) out_ = ((outByte_ >> (bits_ - 8)) & 1) != 0;
}

void Pic18Model::Fall(bool data, int64_t now) {
  lastFall_ = now;
  if (phase_ == Phase::Command) {
    if (data) shift_ |= 1u << bits_;
    if (++bits_ < 4) return;
    if (pending_ == Pending::Program) {
      // Programming runs while the fourth clock of the next command is high.
      pending_ = Pending::None;
      afterProgram_ = true;
      if ((shift_ & 0xF) != 0) {
        Violation("no NOP after table write and start programming");
      } else if (CheckTime(kP9, now - highFrom_, "PGC high for programming")) {
        Program();
      }
      configLoaded_ = false;
      for (bool& l : loaded_) l = false;
    }
    CommandTaken(now);
    return;
  }
  if (!IsRead(command_) && data) shift_ |= 1u << bits_;
  if (++bits_ < 16) return;
  out_ = true;
  OperandTaken(now);
}

void Pic18Model::CommandTaken(int64_t) {
  command_ = static_cast<int>(shift_ & 0xF);
  phase_ = Phase::Operand;
  bits_ = 0;
  shift_ = 0;
  firstEdge_ = true;
  switch (command_) {
    case kShiftTablat: outByte_ = tablat_; break;
    case kTblrd: outByte_ = tablat_ = TableRead(tblptr_); break;
    case kTblrdInc: outByte_ = tablat_ = TableRead(tblptr_++); break;
    case kTblrdDec: outByte_ = tablat_ = TableRead(tblptr_--); break;
    case kTblrdPreInc: outByte_ = tablat_ = TableRead(++tblptr_); break;
    default: break;
  }
  tblptr_ &= 0x3FFFFF;
}

void Pic18Model::OperandTaken(int64_t now) {
  const auto operand = static_cast<uint16_t>(shift_);
  phase_ = Phase::Command;
  bits_ = 0;
  shift_ = 0;
  firstEdge_ = true;
  if (command_ == 0) {
    Core(operand, now);
  } else if (command_ >= kTblwt) {
    TableWrite(operand, now);
    if (command_ == kTblwtInc) tblptr_ += 2;
    if (command_ == kTblwtDec) tblptr_ -= 2;
    tblptr_ &= 0x3FFFFF;
    if (command_ == kTblwtProgram) pending_ = Pending::Program;
  } else if (!IsRead(command_)) {
    char text[48];
    std::snprintf(text, sizeof text, "4-bit command %X not implemented", command_);
    Note(text);
  }
}

uint8_t Pic18Model::TableRead(uint32_t a) const { return BlockProtected(a) ? 0 : At(a); }

uint8_t Pic18Model::Register(uint8_t f, int64_t now) const {
  switch (f) {
    case kTBLPTRU: return static_cast<uint8_t>(tblptr_ >> 16);
    case kTBLPTRH: return static_cast<uint8_t>(tblptr_ >> 8);
    case kTBLPTRL: return static_cast<uint8_t>(tblptr_);
    case kTABLAT: return tablat_;
    case kEEADR: return eeadr_;
    case kEEADRH: return eeadrh_;
    case kEEDATA: return eedata_;
    case kEECON1: {
      const bool writing = eeUntil_ >= 0 && (neverEnds_ || now < eeUntil_);
      return static_cast<uint8_t>((eecon1_ & ~kWR) | (writing ? kWR : 0));
    }
    default: return 0;
  }
}

void Pic18Model::SetRegister(uint8_t f, uint8_t v, int64_t now) {
  switch (f) {
    case kTBLPTRU: tblptr_ = (tblptr_ & 0xFFFF) | uint32_t{v & 0x3Fu} << 16; return;
    case kTBLPTRH: tblptr_ = (tblptr_ & 0x3F00FF) | uint32_t{v} << 8; return;
    case kTBLPTRL: tblptr_ = (tblptr_ & 0x3FFF00) | v; return;
    case kTABLAT: tablat_ = v; return;
    case kEEADR: eeadr_ = v; return;
    case kEEADRH: eeadrh_ = v; return;
    case kEEDATA: eedata_ = v; return;
    case kEECON2: unlock_ = v == 0x55 ? 1 : v == 0xAA && unlock_ == 1 ? 2 : 0; return;
    case kEECON1: break;
    default: return;
  }
  const bool data = (v & (kEEPGD | kCFGS)) == 0;
  const uint32_t address = ((uint32_t{eeadrh_} << 8) | eeadr_) % std::max<uint32_t>(config_.eeprom, 1);
  if (v & kRD) {
    if (data) eedata_ = DataProtected() ? 0 : Eeprom(address);
    v = static_cast<uint8_t>(v & ~kRD);
  }
  if ((v & kWR) && !(Register(kEECON1, now) & kWR)) {
    if (!data || !(v & kWREN) || unlock_ != 2) {
      Note("WR set without WREN, the 55h/AAh sequence or data EEPROM access: no write");
    } else if (DataProtected()) {
      Note("data EEPROM write refused: CPD on");
    } else {
      if (!neverEnds_) SetEeprom(address, eedata_);
      eeUntil_ = now + MicrosecondsToTicks(kTdewUs);
    }
  }
  unlock_ = 0;
  eecon1_ = static_cast<uint8_t>(v & ~(kWR | kRD));
}

void Pic18Model::Core(uint16_t ins, int64_t now) {
  if (pending_ == Pending::Erase) {
    // The erase runs from the NOP after the erase option's write.
    pending_ = Pending::None;
    eraseUntil_ = now + MicrosecondsToTicks(kP11.minUs);
  }
  const auto f = static_cast<uint8_t>(ins);
  const int keepUnlock = unlock_;
  if ((ins & 0xFF00) == 0x0E00) {  // MOVLW k
    w_ = f;
    unlock_ = keepUnlock;
    return;
  }
  if ((ins & 0xFF00) == 0x6E00) {  // MOVWF f (access bank)
    SetRegister(f, w_, now);
    if (f != kEECON2) unlock_ = 0;
    return;
  }
  unlock_ = 0;
  if ((ins & 0xFE00) == 0x5000) {  // MOVF f, W (access bank)
    w_ = Register(f, now);
  } else if ((ins & 0xF000) == 0x8000 || (ins & 0xF000) == 0x9000) {  // BSF / BCF f, b
    const uint8_t bit = static_cast<uint8_t>(1u << ((ins >> 9) & 7));
    const uint8_t old = Register(f, now);
    if (f == kEECON1) unlock_ = keepUnlock;
    SetRegister(f, (ins & 0x1000) ? static_cast<uint8_t>(old & ~bit) : static_cast<uint8_t>(old | bit), now);
  } else if (ins != 0x0000 && (ins & 0xFF00) != 0xEF00 && (ins & 0xF000) != 0xF000) {
    char text[48];
    std::snprintf(text, sizeof text, "core instruction %04X not modelled", ins);
    Note(text);
  }
}

void Pic18Model::TableWrite(uint16_t pair, int64_t) {
  const uint32_t a = tblptr_;
  const auto low = static_cast<uint8_t>(pair), high = static_cast<uint8_t>(pair >> 8);
  const uint8_t byte = (a & 1) ? high : low;
  if ((a & ~1u) == 0x3C0004) {
    eraseOption_ = low;
    pending_ = Pending::Erase;
    return;
  }
  if ((a & ~1u) == 0x3C0006) {
    multiPanel_ = (low & 0x40) != 0;
    return;
  }
  if (eecon1_ & kCFGS) {
    if (a >= kConfigAddress && a < kConfigAddress + kConfigBytes) {
      configLatch_ = byte;
      configAt_ = a;
      configLoaded_ = true;
    } else {
      Note("table write with CFGS set outside the configuration bytes");
    }
    return;
  }
  const bool program = a < config_.bytes || (a >= kIdAddress && a < kIdAddress + 8);
  if (!(eecon1_ & kEEPGD) || !program) {
    Note("table write outside program memory and IDs, or without EEPGD");
    return;
  }
  const uint32_t panel = a < config_.bytes ? a / kPanel : 0;
  buffer_[panel][a & 6] = low;
  buffer_[panel][(a & 6) | 1] = high;
  loaded_[panel] = true;
  row_[panel] = a & ~(kBuffer - 1);
}

void Pic18Model::Program() {
  ++programmings_;
  if (configLoaded_) {
    const uint32_t k = configAt_ - kConfigAddress;
    // The protection bytes only clear: a bulk erase sets them again.
    const uint8_t old = At(configAt_);
    Set(configAt_, k >= 8 ? static_cast<uint8_t>(old & configLatch_) : configLatch_);
    return;
  }
  const uint32_t here = tblptr_ < config_.bytes ? tblptr_ / kPanel : 0;
  for (uint32_t p = 0; p < 4; ++p) {
    if (!loaded_[p] || (!multiPanel_ && p != here)) continue;
    WriteRow(row_[p], buffer_[p]);
    std::fill(std::begin(buffer_[p]), std::end(buffer_[p]), 0xFF);
  }
}

void Pic18Model::WriteRow(uint32_t row, const uint8_t* bytes) {
  if (BlockProtected(row)) {
    Note("write to a code-protected block refused");
    return;
  }
  const auto need = attemptsNeeded_.find(row);
  if (need != attemptsNeeded_.end() && ++attempts_[row] < need->second) return;
  // Flash cells only clear: a row is erased before it is written.
  for (uint32_t i = 0; i < kBuffer; ++i) Set(row + i, static_cast<uint8_t>(At(row + i) & bytes[i]));
}

void Pic18Model::Erase(uint8_t option) {
  ++erases_;
  const auto fill = [this](uint32_t from, uint32_t to) {
    for (uint32_t a = from; a < to && a < config_.bytes; ++a) raw_[a] = 0xFF;
  };
  switch (option) {
    case 0x80:  // chip: program memory, IDs, configuration (protection included), data EEPROM
      fill(0, config_.bytes);
      std::fill(raw_.begin() + IdOffset(), raw_.begin() + IdOffset() + 8, 0xFF);
      for (uint32_t k = 0; k < kConfigBytes; ++k) raw_[ConfigOffset() + k] = ConfigMask(k);
      std::fill(raw_.begin() + EeOffset(), raw_.end(), 0xFF);
      return;
    case 0x81: std::fill(raw_.begin() + EeOffset(), raw_.end(), 0xFF); return;
    case 0x83: fill(0, 0x200); return;
    case 0x88: case 0x89: case 0x8A: case 0x8B: fill((option - 0x88u) * kPanel, (option - 0x87u) * kPanel); return;
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "erase option %02X not implemented", option);
      Note(text);
    }
  }
}

// ---------------------------------------------------------------------------
// The parts

namespace {

struct Pic18Part {
  const char* name;
  uint32_t bytes;
  uint16_t deviceId;
  bool ccp2mx;
};

// Device IDs (DEV10:DEV0 with REV4:REV0 cleared) from the programming
// guide's device ID table; the XX8 parts have no CONFIG3H.
constexpr Pic18Part kParts[] = {
    {"PIC18F242", 0x4000, 0x0480, true},  {"PIC18F248", 0x4000, 0x0800, false},
    {"PIC18F252", 0x8000, 0x0400, true},  {"PIC18F258", 0x8000, 0x0840, false},
    {"PIC18F442", 0x4000, 0x04A0, true},  {"PIC18F448", 0x4000, 0x0820, false},
    {"PIC18F452", 0x8000, 0x0420, true},  {"PIC18F458", 0x8000, 0x0860, false},
};

}  // namespace

std::optional<Pic18Model::Config> Pic18PartConfig(std::string_view name) {
  const Pic18Part* p = NamedPart(kParts, name);
  if (!p) return std::nullopt;
  Pic18Model::Config c;
  c.name = p->name;
  c.bytes = p->bytes;
  c.deviceId = p->deviceId;
  c.ccp2mx = p->ccp2mx;
  return c;
}

std::unique_ptr<ChipModel> MakePic18Chip(std::string_view name) {
  if (auto c = Pic18PartConfig(name)) return std::make_unique<Pic18Model>(*c);
  return nullptr;
}

}  // namespace tilvar::sim
