#include "sim/models/spi_eeprom.h"
#include "sim/models/named_parts.h"

#include <cstdio>

namespace tilvar::sim {

namespace {
constexpr uint8_t kWrsr = 0x01, kWrite = 0x02, kRead = 0x03, kWrdi = 0x04, kRdsr = 0x05, kWren = 0x06;
}  // namespace

SpiEepromModel::SpiEepromModel(Config config) : SerialChipModel(true), config_(std::move(config)), mem_(config_.size, 0xFF) {}

void SpiEepromModel::PowerOn(const BoardLines&, int64_t now) {
  powered_ = true;
  poweredAt_ = now;
  enabled_ = false;
  // A /CS already low at power-up does not start an instruction.
  armed_ = !cs_;
  phase_ = Phase::Ignore;
  Float();
}

std::optional<bool> SpiEepromModel::SerialOut(const BoardLines&, int64_t now) {
  if (!powered_) return false;
  if (!cs_) return true;  // high impedance: the line's pull-up
  return Out(now);
}

void SpiEepromModel::Select(int64_t now) {
  const SpiTiming& t = config_.timing;
  if (csHighAt_ >= 0) CheckTime(t.tCSD, now - csHighAt_, "/CS high between instructions");
  Float();
  bits_ = 0;
  shift_ = 0;
  firstRise_ = true;
  if (!armed_) {
    ++unarmedFrames_;
    phase_ = Phase::Ignore;
    return;
  }
  CheckTime(t.tPUW, now - poweredAt_, "instruction after power-up");
  phase_ = Phase::Opcode;
}

void SpiEepromModel::Deselect(int64_t now) {
  armed_ = true;
  csHighAt_ = now;
  if (!firstRise_) CheckTime(config_.timing.tCSH, now - skAt_, "SCK low to /CS high");
  Float();
  const Phase phase = phase_;
  phase_ = Phase::Ignore;
  // Every write instruction ends here: after whole bytes it is carried out.
  if (phase == Phase::Done && bits_ == 0) {
    if (opcode_ == kWren) enabled_ = true;
    if (opcode_ == kWrdi) enabled_ = false;
    return;
  }
  const bool wholeBytes = dataBits_ > 0 && dataBits_ % 8 == 0;
  if ((phase != Phase::WriteData && phase != Phase::StatusData) || !wholeBytes) return;
  if (!enabled_) {
    Note("write without the write-enable latch ignored");
    return;
  }
  if (phase == Phase::StatusData) {
    if ((status_ & 0x80) && wpLow_) {
      ++protectedWrites_;
      return;
    }
    status_ = static_cast<uint8_t>(shift_ & 0x8C);
    ++statusWrites_;
  } else {
    const uint32_t base = address_ & ~(config_.pageSize - 1);
    if (Protected(base)) {
      ++protectedWrites_;
      enabled_ = false;
      return;
    }
    pageStarts_.push_back(address_);
    for (uint32_t k = 0; k < config_.pageSize; ++k) {
      if (page_[k] < 0) continue;
      const uint8_t v = static_cast<uint8_t>(page_[k]);
      mem_[base + k] = Cell(v);
    }
    ++writeCycles_;
  }
  enabled_ = false;
  BeginCycle(now, config_.timing.tWC);
}

bool SpiEepromModel::Protected(uint32_t address) const {
  const uint32_t size = config_.size;
  switch ((status_ >> 2) & 3) {
    case 1: return address >= size - size / 4;
    case 2: return address >= size / 2;
    case 3: return true;
    default: return false;
  }
}

void SpiEepromModel::ClockRise(int64_t now) {
  const SpiTiming& t = config_.timing;
  if (phase_ == Phase::Ignore) return;
  if (firstRise_) {
    CheckTime(t.tCSS, now - csAt_, "/CS low to SCK high");
  } else {
    CheckTime(t.tLO, now - skAt_, "SCK low");
  }
  firstRise_ = false;
  CheckTime(t.tSU, now - diAt_, "SI set-up before SCK rose");
  shift_ = (shift_ << 1) | (di_ ? 1u : 0u);
  ++bits_;
  switch (phase_) {
    case Phase::Opcode:
      if (bits_ == 8) Opcode(now);
      break;
    case Phase::Address:
      if (bits_ == 8 * AddressBytes()) {
        address_ = (address_ | shift_) & (config_.size - 1);
        bits_ = 0;
        if (opcode_ == kRead) {
          phase_ = Phase::ReadOut;
          outIndex_ = 0;
        } else {
          phase_ = Phase::WriteData;
          page_.assign(config_.pageSize, -1);
          dataBits_ = 0;
        }
      }
      break;
    case Phase::WriteData:
      if (++dataBits_ % 8 == 0) {
        // The page's low address bits roll over; the page stays.
        const uint32_t k = (address_ + static_cast<uint32_t>(dataBits_ / 8 - 1)) & (config_.pageSize - 1);
        page_[k] = static_cast<int>(shift_ & 0xFF);
      }
      break;
    case Phase::StatusData:
      ++dataBits_;
      break;
    default:
      break;
  }
}

void SpiEepromModel::ClockFall(int64_t now) {
  if (phase_ == Phase::Ignore) return;
  CheckTime(config_.timing.tHI, now - skAt_, "SCK high");
  if (phase_ == Phase::ReadOut) {
    const uint8_t v = mem_[(address_ + outIndex_ / 8) & (config_.size - 1)];
    Drive((v >> (7 - outIndex_ % 8)) & 1, now, config_.timing.tV);
    ++outIndex_;
  } else if (phase_ == Phase::StatusOut) {
    const bool busy = Busy(now);
    const uint8_t v = static_cast<uint8_t>(status_ | (enabled_ || busy ? 0x02 : 0) | (busy ? 0x01 : 0));
    Drive((v >> (7 - outIndex_ % 8)) & 1, now, config_.timing.tV);
    ++outIndex_;
  }
}

void SpiEepromModel::Opcode(int64_t now) {
  opcode_ = static_cast<uint8_t>(shift_);
  bits_ = 0;
  shift_ = 0;
  address_ = 0;
  // Up to 512 bytes bit 3 of READ and WRITE is A8 (a don't-care below 512).
  if (config_.size <= 512 && (opcode_ & 0xF7) <= kRead && (opcode_ & 0xF7) >= kWrite) {
    if (config_.size == 512 && (opcode_ & 0x08)) address_ = 0x100;
    opcode_ &= 0xF7;
  }
  if (Busy(now) && opcode_ != kRdsr) {
    char text[80];
    std::snprintf(text, sizeof text, "instruction 0x%02X during the write cycle ignored", opcode_);
    Violation(text);
    ++busyIgnored_;
    phase_ = Phase::Ignore;
    return;
  }
  switch (opcode_) {
    case kWren:
    case kWrdi: phase_ = Phase::Done; break;
    case kRdsr:
      phase_ = Phase::StatusOut;
      outIndex_ = 0;
      break;
    case kWrsr:
      phase_ = Phase::StatusData;
      dataBits_ = 0;
      break;
    case kRead:
    case kWrite: phase_ = Phase::Address; break;
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "unknown instruction 0x%02X", opcode_);
      Note(text);
      phase_ = Phase::Ignore;
    }
  }
}

namespace {

// The parts by name, from their sheets: size and write page. The 25xxx
// columns are the Microchip 25AA/25LC parts (the 25C parts of other makers
// match them), the M950xx ST's, the AT25HP Atmel's.
struct SpiPart {
  const char* name;
  uint32_t size;
  uint32_t pageSize;
};
constexpr SpiPart kSpiParts[] = {
    {"25x010", 128, 16},      {"25x020", 256, 16},       {"25x040", 512, 16},      {"25x080", 1024, 32},
    {"25x160", 2048, 32},     {"25x320", 4096, 32},      {"25x640", 8192, 32},     {"25x128", 16384, 64},
    {"25x256", 32768, 64},    {"AT25HP256", 32768, 128}, {"AT25HP512", 65536, 128}, {"AT25HP1024", 131072, 128},
    {"M95010", 128, 16},      {"M95020", 256, 16},       {"M95040", 512, 16},      {"M95080", 1024, 32},
    {"M95160", 2048, 32},     {"M95320", 4096, 32},      {"M95640", 8192, 32},     {"M95128", 16384, 64},
    {"M95256", 32768, 64},
};

}  // namespace

std::unique_ptr<ChipModel> MakeSpiEepromChip(std::string_view name) {
  const SpiPart* p = NamedPart(kSpiParts, name);
  if (!p) return nullptr;
  SpiEepromModel::Config c;
  c.size = p->size;
  c.pageSize = p->pageSize;
  c.name = p->name;
  return std::make_unique<SpiEepromModel>(std::move(c));
}

}  // namespace tilvar::sim
