#include "sim/models/cat64lc.h"

#include <cstdio>

#include "sim/models/named_parts.h"

namespace tilvar::sim {

namespace {
constexpr uint8_t kRead = 0xA8, kWrite = 0xA4, kEnable = 0xA3, kDisable = 0xA0;
}  // namespace

Cat64lcModel::Cat64lcModel(Config config) : SerialChipModel(true), config_(std::move(config)), mem_(2 * config_.words, 0xFF) {}

int Cat64lcModel::WordAddressBits() const { return BitsFor(config_.words); }

void Cat64lcModel::PowerOn(const BoardLines&, int64_t) {
  powered_ = true;
  enabled_ = false;
  armed_ = !cs_;  // a CS already high at power-up starts no frame
  phase_ = Phase::Ignore;
}

void Cat64lcModel::Select(int64_t now) {
  if (csLowAt_ >= 0) CheckTime(config_.timing.tCS, now - csLowAt_, "CS low between frames");
  bits_ = 0;
  shift_ = 0;
  firstRise_ = true;
  phase_ = armed_ ? Phase::Instruction : Phase::Ignore;
  if (!armed_) ++unarmedFrames_;
}

void Cat64lcModel::Deselect(int64_t now) {
  csLowAt_ = now;
  armed_ = true;
  phase_ = Phase::Ignore;
}

std::optional<bool> Cat64lcModel::SerialOut(const BoardLines&, int64_t now) {
  if (!powered_) return false;
  if (!cs_ || phase_ != Phase::ReadOut) return true;  // high impedance: the line's pull-up
  return Out(now);
}

void Cat64lcModel::ClockRise(int64_t now) {
  const Cat64lcTiming& t = config_.timing;
  if (phase_ == Phase::Ignore) return;
  if (firstRise_) {
    CheckTime(t.tCSS, now - csAt_, "CS high before SK rose");
  } else {
    CheckTime(t.tSKLOW, now - skAt_, "SK low");
  }
  firstRise_ = false;
  CheckTime(t.tDIS, now - diAt_, "DI set-up before SK rose");
  if (phase_ == Phase::Instruction) {
    shift_ = (shift_ << 1) | (di_ ? 1u : 0u);
    if (++bits_ == 16) Decode(now);
  } else if (phase_ == Phase::Data) {
    shift_ = (shift_ << 1) | (di_ ? 1u : 0u);
    if (++bits_ == 16) {
      phase_ = Phase::Done;
      if (!enabled_ || protected_) {
        Note(protected_ ? "write to a protected chip ignored" : "write without write enable ignored");
        return;
      }
      const uint16_t v = static_cast<uint16_t>(shift_);
      mem_[2 * address_] = Cell(static_cast<uint8_t>(v));
      mem_[2 * address_ + 1] = Cell(static_cast<uint8_t>(v >> 8));
      ++writeCycles_;
      BeginCycle(now, t.tWR);
    }
  }
}

void Cat64lcModel::ClockFall(int64_t now) {
  if (phase_ == Phase::Ignore) return;
  CheckTime(config_.timing.tSKHI, now - skAt_, "SK high");
  if (phase_ != Phase::ReadOut) return;
  const uint16_t v = Word((address_ + static_cast<uint32_t>(outIndex_ / 16)) % config_.words);
  Drive((v >> (15 - outIndex_ % 16)) & 1, now, config_.timing.tPD);
  ++outIndex_;
}

void Cat64lcModel::Decode(int64_t now) {
  const uint16_t frame = static_cast<uint16_t>(shift_);
  frames_.push_back(frame);
  const uint8_t opcode = static_cast<uint8_t>(frame >> 8);
  // The address's most significant bit is the frame's bit 7.
  address_ = (frame & 0xFFu) >> (8 - WordAddressBits());
  bits_ = 0;
  shift_ = 0;
  phase_ = Phase::Done;
  if (Busy(now)) {
    char text[64];
    std::snprintf(text, sizeof text, "frame 0x%04X during the write cycle ignored", frame);
    Violation(text);
    ++busyIgnored_;
    return;
  }
  switch (opcode) {
    case kRead:
      phase_ = Phase::ReadOut;
      outIndex_ = 0;
      break;
    case kWrite: phase_ = Phase::Data; break;
    case kEnable: enabled_ = true; break;
    case kDisable: enabled_ = false; break;
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "unknown instruction frame 0x%04X", frame);
      Note(text);
    }
  }
}

std::unique_ptr<ChipModel> MakeCat64lcChip(std::string_view name) {
  // The parts by name, from their sheet: 1K, 2K and 4K bits of 16-bit words.
  struct Part {
    const char* name;
    uint32_t words;
  };
  static constexpr Part kParts[] = {{"CAT64LC10", 64}, {"CAT64LC20", 128}, {"CAT64LC40", 256}};
  const Part* p = NamedPart(kParts, name);
  if (!p) return nullptr;
  Cat64lcModel::Config c;
  c.words = p->words;
  c.name = p->name;
  return std::make_unique<Cat64lcModel>(std::move(c));
}

}  // namespace tilvar::sim
