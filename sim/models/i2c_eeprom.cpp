#include "sim/models/i2c_eeprom.h"

#include <algorithm>
#include <limits>

namespace tilvar::sim {

namespace {
int Log2(uint32_t v) {
  int n = 0;
  while (v > 1) {
    v >>= 1;
    ++n;
  }
  return n;
}
}  // namespace

I2cEepromModel::I2cEepromModel(Config config) : config_(config), mem_(config.size, 0xFF) {}

void I2cEepromModel::PowerOn(int64_t) {
  powered_ = true;
  phase_ = Phase::Idle;
  out_ = outPrev_ = true;
  outAt_ = 0;
  address_ = 0;
  pageLoaded_ = false;
  wantStop_ = false;
}

void I2cEepromModel::PowerOff(int64_t now) {
  if (Busy(now)) Note("supply removed during the write cycle");
  powered_ = false;
  busyUntil_ = 0;
  phase_ = Phase::Idle;
  out_ = outPrev_ = true;
  pageLoaded_ = false;
}

bool I2cEepromModel::Busy(int64_t now) { return now < busyUntil_; }

void I2cEepromModel::Drive(bool level, int64_t now, int64_t delay) {
  outPrev_ = ChipSda(now);
  out_ = level;
  outAt_ = now + delay;
}

uint8_t I2cEepromModel::ReadCell(uint32_t a) const {
  const uint8_t v = mem_[a & Mask()];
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
  if (scl_ && !scl) {
    // SCL falls first; an SDA change in the same write then happens with SCL low.
    scl_ = false;
    ClockFall(now);
    sdaMaster_ = sda;
    return;
  }
  if (!scl_ && scl) {
    sdaMaster_ = sda;
    scl_ = true;
    ClockRise(sdaMaster_ && ChipSda(now), now);
    return;
  }
  if (scl && sda != sdaMaster_) {
    sdaMaster_ = sda;
    // A start or stop only when the chip is not holding the line low.
    if (ChipSda(now)) {
      if (sda) {
        Stop(now);
      } else {
        Start(now);
      }
    }
    return;
  }
  sdaMaster_ = sda;
}

void I2cEepromModel::Start(int64_t now) {
  if (pageLoaded_) Note("repeated start aborted a page write");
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
    if (page_[k] >= 0) mem_[(pageBase_ + k) & Mask()] = static_cast<uint8_t>(page_[k]);
  }
  ++writeCycles_;
  const bool endless = neverFinishes_ && writeCycles_ >= neverFrom_;
  busyUntil_ = endless ? std::numeric_limits<int64_t>::max() : now + config_.writeCycleTicks;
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
        Drive(sending_ & 0x80, now, 1);
      } else {
        Drive(true, now, 0);
        phase_ = Phase::Receive;
        bits_ = 0;
      }
      break;
    case Phase::Send:
      if (--bits_ < 0) {
        Drive(true, now, 0);
        address_ = (address_ + 1) & Mask();
        phase_ = Phase::AckIn;
      } else {
        Drive((sending_ >> bits_) & 1, now, 1);
      }
      break;
    case Phase::AckIn:
      if (masterAck_) {
        sending_ = ReadCell(address_);
        bits_ = 7;
        phase_ = Phase::Send;
        Drive(sending_ & 0x80, now, 1);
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
      address_ = (b >> 1) & Mask();
    } else if (config_.addressing == Addressing::TwoBytes) {
      selected = (b & 0xFE) == 0xA0;
    } else {
      const int blockBits = std::max(0, Log2(config_.size) - 8);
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
        address_ = ((highByte_ << 8) | b) & Mask();
      }
    } else {
      if (!pageLoaded_) {
        pageBase_ = address_ & ~(config_.pageSize - 1);
        page_.assign(config_.pageSize, -1);
        pageLoaded_ = true;
      }
      const uint32_t inPage = address_ & (config_.pageSize - 1);
      page_[inPage] = b;
      // The counter rolls over inside the page.
      address_ = (pageBase_ | ((inPage + 1) & (config_.pageSize - 1))) & Mask();
    }
  }
  if (!ack) {
    phase_ = Phase::Idle;
    return;
  }
  ++byteIndex_;
  phase_ = Phase::AckOut;
  Drive(false, now, config_.ackDelayTicks);
}

}  // namespace tilvar::sim

namespace tilvar::sim {

I2cEepromModel::Config I2cPartConfig(int32_t deviceType, int32_t tag, uint32_t size) {
  I2cEepromModel::Config c;
  c.size = size ? size : 256;
  if (deviceType == 40) {
    c.addressing = I2cEepromModel::Addressing::X24C01;
    c.pageSize = 4;
    c.name = "X24C01";
  } else if (deviceType == 2) {
    c.addressing = I2cEepromModel::Addressing::TwoBytes;
    c.pageSize = tag == 306 ? 128 : c.size >= 16384 ? 64 : 32;
    c.name = "24C32..512";
  } else {
    c.addressing = I2cEepromModel::Addressing::BlockBits;
    c.pageSize = c.size <= 128 ? 4 : c.size == 256 ? 8 : 16;
    c.name = "24C01..16";
    if (tag == 221) {
      c.name = "SDE2526";
      c.ackDelayTicks = 24;
      c.needsStopAfterRead = true;
      c.writeCycleTicks = 11932;
    }
  }
  return c;
}

}  // namespace tilvar::sim
