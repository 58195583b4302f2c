#include "sim/models/sector_flash.h"

#include <algorithm>
#include <limits>

#include "sim/models/named_parts.h"


namespace tilvar::sim {

namespace {
constexpr uint32_t kBootBlock = 0x2000;  // the two 8 KiB lockout blocks of the AT29C parts
}  // namespace

SectorFlashModel::SectorFlashModel(Config config)
    : config_(std::move(config)), mem_(config_.size, 0xFF), load_(config_.sectorSize, -1) {}

bool SectorFlashModel::Locked(uint32_t a) const {
  return (lockBottom_ && a < kBootBlock) || (lockTop_ && a >= config_.size - kBootBlock);
}

void SectorFlashModel::PowerOn(const BoardLines&, int64_t) {
  powered_ = true;
  step_ = Step::None;
  idMode_ = false;
  loading_ = false;
  busy_ = Busy::None;
}

void SectorFlashModel::PowerOff(const BoardLines&, int64_t now) {
  Settle(now);
  if (loading_ || busy_ != Busy::None) Note("supply removed during a sector load, write or erase");
  powered_ = false;
  loading_ = false;
  busy_ = Busy::None;
  step_ = Step::None;
  idMode_ = false;
}

void SectorFlashModel::StartWrite(int64_t at) {
  loading_ = false;
  int loaded = 0;
  for (int16_t v : load_) loaded += v >= 0;
  loadedCounts_.push_back(loaded);
  const uint32_t base = loadSector_ * config_.sectorSize;
  if (Locked(base)) {
    Note("sector write into a locked boot block ignored");
    return;
  }
  ++sectorWrites_;
  // Data polling reads the complement of the last byte loaded.
  for (size_t i = load_.size(); i-- > 0;) {
    if (load_[i] >= 0) {
      pollByte_ = static_cast<uint8_t>(load_[i]);
      break;
    }
  }
  if (static_cast<int>(loadSector_) != deadSector_) {
    // The chip erases the sector first: bytes not loaded read 0xFF.
    for (uint32_t i = 0; i < config_.sectorSize; ++i)
      mem_[base + i] = load_[i] >= 0 ? static_cast<uint8_t>(load_[i]) : 0xFF;
  }
  busy_ = Busy::Write;
  busyUntil_ = at + MicrosecondsToTicks(config_.timing.tWC.maxUs);
}

void SectorFlashModel::Settle(int64_t now) {
  const double window = config_.timing.tBLC.maxUs;
  if (loading_ && TicksToMicroseconds(now - lastLoad_) > window) StartWrite(lastLoad_ + MicrosecondsToTicks(window));
  if (busy_ == Busy::None || now < busyUntil_) return;
  if (busy_ == Busy::Erase) {
    for (uint32_t a = 0; a < config_.size; ++a)
      if (!Locked(a)) mem_[a] = 0xFF;
  }
  busy_ = Busy::None;
}

void SectorFlashModel::Lines(const BoardLines& l, int64_t now) {
  const SectorFlashTiming& t = config_.timing;
  // The bus carries the data register's byte from the moment bus mode starts.
  if (l.busMode() && (l.data != lastData_ || !lastBus_)) dataAt_ = now;
  lastData_ = l.data;
  lastBus_ = l.busMode();
  if (we_ && powered_ && Address(l) != weAddress_) CheckTime(t.tAH, now - weFall_, "address held after /WE fell");
  if (l.control == lastControl_) return;
  lastControl_ = l.control;
  // No Vpp pin: the board's programming voltage has nowhere to go here.
  const bool aux = l.aux() && l.supply();
  if (aux && !auxSeen_) Violation("programming voltage on a chip without a Vpp pin");
  auxSeen_ = aux;
  if (!powered_) {
    we_ = l.strobe();
    return;
  }
  Settle(now);
  // Without the wire the chip's /WE pin is not driven by the strobe.
  const bool we = l.strobe() && (!config_.needsJumper || jumperFitted_);
  if (!we_ && we) {
    if (weRise_ >= 0) CheckTime(t.tWPH, now - weRise_, "/WE high between write cycles");
    weFall_ = now;
    weAddress_ = Address(l);
  } else if (we_ && !we) {
    weRise_ = now;
    if (l.busMode()) {
      CheckTime(t.tWP, now - weFall_, "/WE pulse");
      CheckTime(t.tDS, now - dataAt_, "data set-up before /WE rose");
      WriteCycle(weAddress_, l.data, now);
    } else {
      Note("write strobe with the outputs enabled ignored");
    }
  }
  we_ = we;
}

void SectorFlashModel::WriteCycle(uint32_t a, uint8_t d, int64_t now) {
  if (busy_ != Busy::None) {
    Violation(busy_ == Busy::Write ? "write during the sector write cycle (tWC)" : "write during the chip erase (tEC)");
    return;
  }
  const uint32_t ca = a & 0x7FFF;
  if (loading_) {
    const uint32_t sector = a / config_.sectorSize;
    if (sector != loadSector_) {
      Violation("byte load outside the sector being loaded");
      return;
    }
    load_[a % config_.sectorSize] = d;
    lastLoad_ = now;
    return;
  }
  const Step step = step_;
  step_ = Step::None;
  switch (step) {
    case Step::None:
      if (ca == 0x5555 && d == 0xAA) step_ = Step::U1;
      return;
    case Step::U1:
      if (ca == 0x2AAA && d == 0x55) step_ = Step::U2;
      return;
    case Step::U2:
      if (ca != 0x5555) return;
      if (d == 0xA0) {
        step_ = Step::Load;
        lastLoad_ = now;
      } else if (d == 0x90 && config_.id == IdEntry::Atmel) {
        idMode_ = true;
      } else if (d == 0xF0) {
        idMode_ = false;
      } else if (d == 0x80) {
        step_ = Step::E80;
      }
      return;
    case Step::Load:
      // The first byte opens the sector; the window counts from the A0 cycle.
      if (TicksToMicroseconds(now - lastLoad_) > config_.timing.tBLC.maxUs) {
        Note("first byte after the protection cycles came too late (tBLC)");
        return;
      }
      loading_ = true;
      loadSector_ = a / config_.sectorSize;
      std::fill(load_.begin(), load_.end(), int16_t{-1});
      load_[a % config_.sectorSize] = d;
      lastLoad_ = now;
      return;
    case Step::E80:
      if (ca == 0x5555 && d == 0xAA) step_ = Step::E1;
      return;
    case Step::E1:
      if (ca == 0x2AAA && d == 0x55) step_ = Step::E2;
      return;
    case Step::E2:
      if (ca != 0x5555) return;
      if (d == 0x10) {
        ++chipErases_;
        busy_ = Busy::Erase;
        pollByte_ = 0xFF;
        busyUntil_ = eraseNeverEnds_ ? std::numeric_limits<int64_t>::max() : now + MicrosecondsToTicks(config_.timing.tEC.maxUs);
      } else if (d == 0x60 && config_.id == IdEntry::Winbond) {
        idMode_ = true;
      }
      return;
  }
}

int SectorFlashModel::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || l.busMode()) return -1;
  Settle(now);
  const uint32_t a = Address(l);
  if (busy_ != Busy::None) {
    toggle_ = !toggle_;
    return (~pollByte_ & 0x80) | (toggle_ ? 0x40 : 0x00);
  }
  if (idMode_) {
    if (a == 0) return config_.maker;
    if (a == 1) return config_.device;
    if (config_.id == IdEntry::Atmel && a == 2) return lockBottom_ ? 0xFE : 0xFF;
    if (config_.id == IdEntry::Atmel && a == config_.size - 0x0E) return lockTop_ ? 0xFE : 0xFF;
    return 0xFF;
  }
  return mem_[a];
}

namespace {

// The parts by name, from their sheets: size, sector, codes, ID entry.
struct SheetPart {
  const char* name;
  uint32_t size;
  uint32_t sectorSize;
  uint8_t maker;
  uint8_t device;
  SectorFlashModel::IdEntry id = SectorFlashModel::IdEntry::Atmel;
};
constexpr auto kWinbond = SectorFlashModel::IdEntry::Winbond;
constexpr SheetPart kParts[] = {
    {"AT29C256", 0x8000, 64, 0x1F, 0xDC},
    {"AT29C257", 0x8000, 64, 0x1F, 0xDC},
    {"AT29C512", 0x10000, 128, 0x1F, 0x5D},
    {"AT29C010A", 0x20000, 128, 0x1F, 0xD5},
    {"AT29C020", 0x40000, 256, 0x1F, 0xDA},
    {"AT29C040A", 0x80000, 256, 0x1F, 0xA4},
    {"AT29C040", 0x80000, 512, 0x1F, 0x5B},
    // ASD's parts answer with Winbond's maker code (the ID table names both).
    {"AE29F1008", 0x20000, 128, 0xDA, 0x1A},
    {"AE29F2008", 0x40000, 128, 0xDA, 0x2A},
    {"W29EE512", 0x10000, 128, 0xDA, 0xC8, kWinbond},
    {"W29EE011", 0x20000, 128, 0xDA, 0xC1, kWinbond},
    {"SST29EE010", 0x20000, 128, 0xBF, 0x07, kWinbond},
    {"W29EE012", 0x20000, 128, 0xDA, 0xC2, kWinbond},
    {"W29C020", 0x40000, 128, 0xDA, 0x45, kWinbond},
    {"W29C040", 0x80000, 256, 0xDA, 0x46, kWinbond},
};

}  // namespace

std::optional<SectorFlashModel::Config> SectorFlashChipConfig(std::string_view name) {
  const SheetPart* p = NamedPart(kParts, name);
  if (!p) return std::nullopt;
  SectorFlashModel::Config c;
  c.name = p->name;
  c.size = p->size;
  c.sectorSize = p->sectorSize;
  c.maker = p->maker;
  c.device = p->device;
  c.id = p->id;
  // /WE reaches the AT29C256's pin 27 only through the pin 3 - pin 31 wire.
  c.needsJumper = c.name == "AT29C256";
  if (p->id == kWinbond) {
    // The Winbond sheets: a longer byte-load window, a shorter chip erase.
    c.timing.tEC.maxUs = 50000;
    c.timing.tBLC.maxUs = 200;
  }
  return c;
}

std::unique_ptr<ChipModel> MakeSectorFlashChip(std::string_view name) {
  auto config = SectorFlashChipConfig(name);
  if (!config) return nullptr;
  return std::make_unique<SectorFlashModel>(std::move(*config));
}

}  // namespace tilvar::sim
