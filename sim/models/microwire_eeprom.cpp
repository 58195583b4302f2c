#include "sim/models/microwire_eeprom.h"

#include "sim/models/named_parts.h"

namespace tilvar::sim {

MicrowireEepromModel::MicrowireEepromModel(Config config) : SerialChipModel(false), config_(std::move(config)), mem_(config_.size, 0xFF) {}

void MicrowireEepromModel::PowerOn(const BoardLines&, int64_t) {
  powered_ = true;
  enabled_ = false;  // every data sheet: write-disabled after power-up
  phase_ = Phase::Idle;
  status_ = false;
  pending_ = Pending::None;
}

void MicrowireEepromModel::Select(int64_t now) {
  if (csLowAt_ >= 0) CheckTime(config_.timing.tCS, now - csLowAt_, "CS low between instructions");
  phase_ = Phase::Idle;
  bits_ = 0;
  firstRise_ = true;
}

void MicrowireEepromModel::Deselect(int64_t now) {
  csLowAt_ = now;
  if (pending_ != Pending::None) StartCycle(now);
  phase_ = Phase::Idle;
}

void MicrowireEepromModel::ClockFall(int64_t now) { CheckTime(config_.timing.tSKH, now - skAt_, "SK high"); }

std::optional<bool> MicrowireEepromModel::SerialOut(const BoardLines&, int64_t now) {
  if (!powered_) return false;
  if (!cs_) return true;  // high impedance: the line's pull-up
  if (phase_ == Phase::Idle && status_) return !Busy(now);
  if (phase_ == Phase::ReadOut) return Out(now);
  return true;
}

void MicrowireEepromModel::ClockRise(int64_t now) {
  const MicrowireTiming& t = config_.timing;
  if (firstRise_) {
    CheckTime(t.tCSS, now - csAt_, "CS high before SK rose");
  } else {
    CheckTime(t.tSKL, now - skAt_, "SK low");
  }
  firstRise_ = false;
  CheckTime(t.tDIS, now - diAt_, "DI set-up before SK rose");
  switch (phase_) {
    case Phase::Idle:
      if (!di_) return;  // leading zeros before the start bit
      status_ = false;
      if (Busy(now)) {
        Violation("instruction during the write cycle ignored");
        ++busyIgnored_;
        phase_ = Phase::Done;
        return;
      }
      phase_ = Phase::Instruction;
      bits_ = 0;
      shift_ = 1;
      return;
    case Phase::Instruction:
      shift_ = (shift_ << 1) | (di_ ? 1u : 0u);
      if (++bits_ == 2 + config_.addressBits) Decode(now);
      return;
    case Phase::Data:
      data_ = (data_ << 1) | (di_ ? 1u : 0u);
      if (++bits_ == WordBits()) phase_ = Phase::Done;
      return;
    case Phase::ReadOut: {
      // Sequential: past the word's last bit the next word follows.
      const uint32_t word = (address_ + static_cast<uint32_t>(outIndex_ / WordBits())) & (Words() - 1);
      const int bit = WordBits() - 1 - outIndex_ % WordBits();
      Drive((Word(word) >> bit) & 1, now, t.tPD);
      ++outIndex_;
      return;
    }
    case Phase::Done:
      return;
  }
}

void MicrowireEepromModel::Decode(int64_t now) {
  const int n = config_.addressBits;
  instructions_.push_back(shift_);
  const uint32_t opcode = (shift_ >> n) & 3;
  const uint32_t field = shift_ & ((1u << n) - 1);
  address_ = field & (Words() - 1);
  bits_ = 0;
  data_ = 0;
  phase_ = Phase::Done;
  switch (opcode) {
    case 2:  // READ: the dummy 0 first
      phase_ = Phase::ReadOut;
      outIndex_ = 0;
      Drive(false, now, config_.timing.tPD);
      break;
    case 1:
      phase_ = Phase::Data;
      pending_ = Pending::Write;
      break;
    case 3: pending_ = Pending::Erase; break;
    default:
      switch ((field >> (n - 2)) & 3) {
        case 3: enabled_ = true; break;
        case 0: enabled_ = false; break;
        case 2: pending_ = Pending::EraseAll; break;
        case 1:
          phase_ = Phase::Data;
          pending_ = Pending::WriteAll;
          break;
      }
  }
}

void MicrowireEepromModel::StartCycle(int64_t now) {
  const Pending what = pending_;
  pending_ = Pending::None;
  // A WRITE or WRAL whose data was cut short starts nothing.
  if ((what == Pending::Write || what == Pending::WriteAll) && phase_ != Phase::Done) return;
  if (!enabled_) {
    ++disabledIgnored_;
    return;
  }
  const uint32_t ones = (1u << WordBits()) - 1;
  switch (what) {
    case Pending::Write: Store(address_, data_); break;
    case Pending::Erase: Store(address_, ones); break;
    case Pending::EraseAll:
      for (uint32_t w = 0; w < Words(); ++w) Store(w, ones);
      ++eraseAll_;
      break;
    case Pending::WriteAll:
      for (uint32_t w = 0; w < Words(); ++w) Store(w, data_);
      break;
    case Pending::None: return;
  }
  ++writeCycles_;
  status_ = true;
  BeginCycle(now, config_.timing.tWP);
}

void MicrowireEepromModel::Store(uint32_t word, uint32_t value) {
  auto cell = [this](uint8_t v) { return Cell(v); };
  if (config_.wordBytes == 2) {
    mem_[2 * word] = cell(static_cast<uint8_t>(value >> 8));
    mem_[2 * word + 1] = cell(static_cast<uint8_t>(value));
  } else {
    mem_[word] = cell(static_cast<uint8_t>(value));
  }
}

uint32_t MicrowireEepromModel::Word(uint32_t word) const {
  if (config_.wordBytes == 2) return (uint32_t{mem_[2 * word]} << 8) | mem_[2 * word + 1];
  return mem_[word];
}

namespace {

// The parts by name, from their sheets: bytes, organisation and the length of
// the address field (the larger parts' don't-care bit included). The 93Cxx
// come in both organisations, chosen by the ORG pin: each one a name.
struct MicrowirePart {
  const char* name;
  uint32_t size;
  int wordBytes;
  int addressBits;
};
constexpr MicrowirePart kMicrowireParts[] = {
    {"93C06 x8", 32, 1, 7},      {"93C46 x8", 128, 1, 7},    {"93LC46 x8", 128, 1, 7},
    {"93C56 x8", 256, 1, 9},     {"93C57 x8", 256, 1, 8},    {"93C66 x8", 512, 1, 9},
    {"93C76 x8", 1024, 1, 11},   {"93C86 x8", 2048, 1, 11},  {"93C06A x16", 32, 2, 6},
    {"93C46A x16", 128, 2, 6},   {"93C56 x16", 256, 2, 8},   {"93C66 x16", 512, 2, 8},
    {"93C76 x16", 1024, 2, 10},  {"93C86 x16", 2048, 2, 10}, {"AT59C11", 128, 1, 9},
    {"AT59C22", 256, 1, 10},     {"AT59C13", 512, 1, 11},    {"CAT35C102", 256, 1, 8},
    {"CAT35C104", 512, 1, 9},    {"CAT35C108", 1024, 1, 11},
};

}  // namespace

std::unique_ptr<ChipModel> MakeMicrowireChip(std::string_view name) {
  const MicrowirePart* p = NamedPart(kMicrowireParts, name);
  if (!p) return nullptr;
  MicrowireEepromModel::Config c;
  c.size = p->size;
  c.wordBytes = p->wordBytes;
  c.addressBits = p->addressBits;
  c.name = p->name;
  return std::make_unique<MicrowireEepromModel>(std::move(c));
}

}  // namespace tilvar::sim
