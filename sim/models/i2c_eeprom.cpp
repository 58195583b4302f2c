#include "sim/models/i2c_eeprom.h"

#include <algorithm>

#include "sim/models/named_parts.h"

namespace tilvar::sim {

I2cEepromModel::I2cEepromModel(Config config)
    : config_(std::move(config)),
      mem_(config_.size, 0xFF),
      aaTicks_(MicrosecondsToTicks(config_.timing.tAA)),
      writeCycleTicks_(MicrosecondsToTicks(config_.timing.tWR)) {}

void I2cEepromModel::PowerOn(const BoardLines& l, int64_t now) {
  powered_ = true;
  phase_ = Phase::Idle;
  out_ = outPrev_ = true;
  outAt_ = 0;
  address_ = 0;
  pageLoaded_ = false;
  wantStop_ = false;
  busFree_ = false;
  scl_ = l.d1();
  sdaMaster_ = l.d0();
  sclRiseAt_ = sclFallAt_ = sdaAt_ = now;
}

void I2cEepromModel::PowerOff(const BoardLines&, int64_t now) {
  if (Busy(now)) Note("supply removed during the write cycle");
  shortStart_ = false;
  powered_ = false;
  busyUntil_ = 0;
  phase_ = Phase::Idle;
  out_ = outPrev_ = true;
  pageLoaded_ = false;
}

void I2cEepromModel::Drive(bool level, int64_t now, int64_t delay) {
  outPrev_ = ChipSda(now);
  out_ = level;
  outAt_ = now + delay;
}

uint8_t I2cEepromModel::ReadCell(uint32_t a) const {
  const uint8_t v = mem_[a % config_.size];
  return static_cast<uint8_t>((v & ~stuckMask_) | (stuckValue_ & stuckMask_));
}

std::optional<bool> I2cEepromModel::SerialOut(const BoardLines& l, int64_t now) {
  if (!powered_) return l.d0();
  return l.d0() && ChipSda(now);
}

void I2cEepromModel::Lines(const BoardLines& l, int64_t now) {
  const bool scl = l.d1();
  const bool sda = l.d0();
  wpAtStop_ = internalWp_ || !(l.control & 0x08);
  if (!powered_) {
    scl_ = scl;
    sdaMaster_ = sda;
    return;
  }
  const I2cTiming& t = config_.timing;
  if (scl_ && !scl) {
    // SCL falls first; an SDA change in the same write then happens with SCL low.
    CheckTime(t.tHIGH, now - sclRiseAt_, "SCL high");
    // A start held too briefly matters once a bit is clocked after it; the
    // power-down's lines (SDA, then SCL, low) make one that nothing follows.
    shortStart_ = startAt_ > sclRiseAt_ && TicksToMicroseconds(now - startAt_) < t.tHD_STA.minUs;
    shortStartTicks_ = now - startAt_;
    sclFallAt_ = now;
    scl_ = false;
    ClockFall(now);
    if (sda != sdaMaster_) sdaAt_ = now;
    sdaMaster_ = sda;
    return;
  }
  if (!scl_ && scl) {
    CheckTime(t.tLOW, now - sclFallAt_, "SCL low");
    if (shortStart_) CheckTime(t.tHD_STA, shortStartTicks_, "start held before SCL fell");
    shortStart_ = false;
    // SDA moving in the same write as SCL rises has no set-up time at all.
    const int64_t setup = sda != sdaMaster_ ? 0 : now - sdaAt_;
    if (sda != sdaMaster_ || sdaAt_ > sclFallAt_) CheckTime(t.tSU_DAT, setup, "SDA set-up before SCL rose");
    if (sda != sdaMaster_) sdaAt_ = now;
    sdaMaster_ = sda;
    scl_ = true;
    sclRiseAt_ = now;
    ClockRise(sdaMaster_ && ChipSda(now), now);
    return;
  }
  if (sda == sdaMaster_) return;
  sdaMaster_ = sda;
  sdaAt_ = now;
  // A start or stop only when SCL is high and the chip is not holding SDA low.
  if (!scl || !ChipSda(now)) return;
  if (sda) {
    CheckTime(t.tSU_STO, now - sclRiseAt_, "SCL high before the stop");
    stopAt_ = now;
    busFree_ = true;
    Stop(now);
  } else {
    CheckTime(t.tSU_STA, now - sclRiseAt_, "SCL high before the start");
    if (busFree_) CheckTime(t.tBUF, now - stopAt_, "bus free between stop and start");
    busFree_ = false;
    startAt_ = now;
    Start(now);
  }
}

void I2cEepromModel::Start(int64_t now) {
  // A start with a page loaded and no stop yet: the chip drops the page, so
  // the bytes sent were never written.
  if (pageLoaded_) Violation("repeated start aborted a page write");
  pageLoaded_ = false;
  Drive(true, now, 0);
  if (wantStop_) {
    phase_ = Phase::Idle;
    return;
  }
  phase_ = Phase::Receive;
  bits_ = 0;
  byteIndex_ = 0;
  reading_ = false;
}

void I2cEepromModel::Stop(int64_t now) {
  Drive(true, now, 0);
  phase_ = Phase::Idle;
  wantStop_ = false;
  if (!pageLoaded_) return;
  pageLoaded_ = false;
  if (wpAtStop_) {
    ++wpBlocked_;
    return;
  }
  for (uint32_t k = 0; k < page_.size(); ++k) {
    if (page_[k] >= 0) mem_[(pageBase_ + k) % config_.size] = static_cast<uint8_t>(page_[k]);
  }
  ++writeCycles_;
  const bool endless = neverFinishes_ && writeCycles_ >= neverFrom_;
  busyUntil_ = endless ? std::numeric_limits<int64_t>::max() : now + writeCycleTicks_;
}

void I2cEepromModel::ClockRise(bool sda, int64_t) {
  if (phase_ == Phase::Receive) {
    shift_ = static_cast<uint8_t>((shift_ << 1) | (sda ? 1 : 0));
    ++bits_;
  } else if (phase_ == Phase::AckIn) {
    masterAck_ = !sda;
  }
}

void I2cEepromModel::ClockFall(int64_t now) {
  switch (phase_) {
    case Phase::Idle:
      break;
    case Phase::Receive:
      if (bits_ == 8) ByteReceived(now);
      break;
    case Phase::AckOut:
      if (reading_) {
        phase_ = Phase::Send;
        sending_ = ReadCell(address_);
        bits_ = 7;
        Drive(sending_ & 0x80, now, aaTicks_);
      } else {
        Drive(true, now, 0);
        phase_ = Phase::Receive;
        bits_ = 0;
      }
      break;
    case Phase::Send:
      if (--bits_ < 0) {
        Drive(true, now, 0);
        address_ = (address_ + 1) % config_.size;
        phase_ = Phase::AckIn;
      } else {
        Drive((sending_ >> bits_) & 1, now, aaTicks_);
      }
      break;
    case Phase::AckIn:
      if (masterAck_) {
        sending_ = ReadCell(address_);
        bits_ = 7;
        phase_ = Phase::Send;
        Drive(sending_ & 0x80, now, aaTicks_);
      } else {
        phase_ = Phase::Idle;
        wantStop_ = config_.needsStopAfterRead;
      }
      break;
  }
}

void I2cEepromModel::ByteReceived(int64_t now) {
  const uint8_t b = shift_;
  bits_ = 0;
  bool ack = true;
  if (byteIndex_ == 0) {
    bool selected = false;
    if (config_.addressing == Addressing::X24C01) {
      selected = true;
      address_ = (b >> 1) % config_.size;
    } else if (config_.addressing == Addressing::TwoBytes) {
      selected = (b & 0xFE) == 0xA0;
    } else {
      const int blockBits = std::max(0, BitsFor(config_.size) - 8);
      const uint8_t pinMask = static_cast<uint8_t>(0x0E & ~(((1u << blockBits) - 1) << 1));
      selected = (b & 0xF0) == 0xA0 && (b & pinMask) == 0;
      highByte_ = (b >> 1) & ((1u << blockBits) - 1);
    }
    if (selected && Busy(now)) {
      ++busyNacks_;
      selected = false;
    }
    ack = selected;
    reading_ = (b & 1) != 0;
  } else if (!reading_) {
    const bool x24 = config_.addressing == Addressing::X24C01;
    const int dataFrom = x24 ? 1 : config_.addressing == Addressing::TwoBytes ? 3 : 2;
    if (byteIndex_ < dataFrom) {
      if (config_.addressing == Addressing::TwoBytes && byteIndex_ == 1) {
        highByte_ = b;
      } else {
        address_ = ((highByte_ << 8) | b) % config_.size;
      }
    } else {
      const uint32_t inPage = address_ % config_.pageSize;
      if (!pageLoaded_) {
        pageBase_ = address_ - inPage;
        page_.assign(config_.pageSize, -1);
        pageLoaded_ = true;
      }
      page_[inPage] = b;
      // The counter rolls over inside the page.
      address_ = (pageBase_ + (inPage + 1) % config_.pageSize) % config_.size;
    }
  }
  if (!ack) {
    phase_ = Phase::Idle;
    return;
  }
  ++byteIndex_;
  phase_ = Phase::AckOut;
  Drive(false, now, aaTicks_);
}

namespace {

// The parts by name, from their sheets: size, write page and addressing.
// Every part here is a Standard-mode (100 kHz) part at the programmer's 5 V,
// and the generic items must take the slowest of the makers' parts they
// name: the I2C-bus Standard mode limits of the 24C01A..24C512, 85C72/82/92
// and X24C01 sheets (tHIGH 4.0, tLOW 4.7, tSU:STA 4.7, tHD:STA 4.0, tSU:STO
// 4.0, tBUF 4.7 us, tSU:DAT 250 ns), SDA out valid tAA 3.5 us after SCL
// falls, and the write cycle tWR at its worst case, 10 ms. The SDE2526
// answers on SDA (acknowledge and data alike) only some 20 us after SCL falls.
struct I2cPartRow {
  const char* name;
  uint32_t size;
  uint32_t pageSize;
  I2cEepromModel::Addressing addressing;
  bool slow = false;
};
constexpr auto kBlock = I2cEepromModel::Addressing::BlockBits;
constexpr auto kTwoBytes = I2cEepromModel::Addressing::TwoBytes;
constexpr auto kX24 = I2cEepromModel::Addressing::X24C01;
constexpr I2cPartRow kI2cParts[] = {
    {"24C01A/B", 128, 4, kBlock},          {"24C02", 256, 8, kBlock},
    {"24C04", 512, 16, kBlock},            {"24C08", 1024, 16, kBlock},
    {"24C16", 2048, 16, kBlock},           {"24C32", 4096, 32, kTwoBytes},
    {"24C65", 8192, 32, kTwoBytes},        {"24C128", 16384, 64, kTwoBytes},
    {"24C256", 32768, 64, kTwoBytes},      {"24C512 (64)", 65536, 64, kTwoBytes},
    {"24C512 (128)", 65536, 128, kTwoBytes}, {"85C72", 128, 4, kBlock},
    {"85C82", 256, 8, kBlock},             {"85C92", 512, 16, kBlock},
    {"SDE2526", 256, 8, kBlock, true},     {"X24C01", 128, 4, kX24},
    {"AT24C01", 128, 4, kX24},
};

}  // namespace

std::optional<I2cEepromModel::Config> I2cPart(std::string_view name) {
  const I2cPartRow* p = NamedPart(kI2cParts, name);
  if (!p) return std::nullopt;
  I2cEepromModel::Config c;
  c.size = p->size;
  c.pageSize = p->pageSize;
  c.addressing = p->addressing;
  c.name = p->name;
  if (p->slow) {
    c.timing.tAA = 20;
    c.needsStopAfterRead = true;
  }
  return c;
}

std::unique_ptr<ChipModel> MakeI2cEepromChip(std::string_view name) {
  auto config = I2cPart(name);
  return config ? std::make_unique<I2cEepromModel>(std::move(*config)) : nullptr;
}

}  // namespace tilvar::sim
