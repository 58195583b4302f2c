#include "sim/models/avr.h"
#include "sim/models/named_parts.h"

#include <algorithm>

namespace tilvar::sim {

namespace {

// The parts by name: flash, EEPROM and the signature their sheets give.
const AvrPart kParts[] = {
    {"AT90S1200", 1024, 64, {0x1E, 0x90, 0x01}},  {"AT90S2313", 2048, 128, {0x1E, 0x91, 0x01}},
    {"AT90S2333", 2048, 128, {0x1E, 0x91, 0x05}}, {"AT90S4433", 4096, 256, {0x1E, 0x92, 0x03}},
    {"AT90S4414", 4096, 256, {0x1E, 0x92, 0x01}}, {"AT90S8515", 8192, 512, {0x1E, 0x93, 0x01}},
    {"AT90S4434", 4096, 256, {0x1E, 0x92, 0x02}}, {"AT90S8535", 8192, 512, {0x1E, 0x93, 0x03}},
};

}  // namespace

std::unique_ptr<ChipModel> MakeAvrChip(std::string_view name) {
  const AvrPart* p = NamedPart(kParts, name);
  return p ? std::make_unique<AvrModel>(*p) : nullptr;
}

AvrModel::AvrModel(AvrPart part) : part_(std::move(part)), mem_(part_.flashBytes + part_.eepromBytes, 0xFF) {}

void AvrModel::Lines(const BoardLines& l, int64_t now) {
  if (l.supply() != powered_) {
    powered_ = l.supply();
    if (!powered_ && now < busyUntil_) Note("supply removed during a write");
    hv_ = xtal_ = wr_ = false;
    busyUntil_ = 0;
  }
  if (!powered_) return;
  if (l.aux() != hv_) hv_ = l.aux();
  if (!hv_) return;  // not in programming mode
  if (l.busMode() && l.data != busLast_) {
    busLast_ = l.data;
    busAt_ = now;
  }
  const uint32_t reg = l.address;
  const bool c3 = l.strobe();
  const bool toWr = (reg & 0x60000) == 0x60000, toOe = (reg & 0x60000) == 0x40000, toXtal = (reg & 0x18000) != 0;
  const bool xtal = c3 && toXtal && !toWr && !toOe;
  const bool wr = c3 && toWr;
  if (xtal && !xtal_) {
    xtalAt_ = now;
    if (!l.busMode()) Violation("XTAL1 load with nothing on the bus");
    CheckTime(tDVXH, now - busAt_, "XTAL1 after data");
    const uint8_t v = mcu::BoardToChip(l.data);
    const bool xa0 = reg & 0x80, bs = reg & 0x100, xa1 = reg & 0x200;
    if (!xa1 && !xa0) {
      (bs ? addrHigh_ : addrLow_) = v;
    } else if (!xa1 && xa0) {
      data_ = v;
    } else if (xa1 && !xa0) {
      command_ = v;
    }
  } else if (!xtal && xtal_) {
    CheckTime(tXHXL, now - xtalAt_, "XTAL1 pulse");
  }
  xtal_ = xtal;
  if (wr && !wr_) {
    wrAt_ = now;
    wrHigh_ = reg & 0x100;
    if (now < busyUntil_) Violation("WR pulse while busy (tWLRH)");
  } else if (!wr && wr_) {
    RunWrite(now - wrAt_, now);
  }
  wr_ = wr;
}

void AvrModel::RunWrite(int64_t width, int64_t now) {
  auto check = [&](const TimingLimit& lim, const char* what) {
    CheckTime(lim, width, what);
  };
  const bool locked = !(lock_ & 0x02);
  busyUntil_ = wrAt_ + MicrosecondsToTicks(tWLRHus);
  switch (command_) {
    case 0x10: {
      check(tWLWH, "flash write");
      if (locked) return;
      const uint32_t word = (addrHigh_ << 8 | addrLow_) % (part_.flashBytes / 2);
      mem_[word * 2 + (wrHigh_ ? 1 : 0)] &= data_;
      return;
    }
    case 0x11: {
      check(tWLWH, "EEPROM write");
      if (locked) return;
      const uint32_t a = (addrHigh_ << 8 | addrLow_) % part_.eepromBytes;
      mem_[part_.flashBytes + a] = data_;
      return;
    }
    case 0x40:
      check(tWLWH_PFB, "fuse write");
      fuses_ = static_cast<uint8_t>(data_ | 0xC0);
      return;
    case 0x20:
      check(tWLWH, "lock write");
      lock_ &= static_cast<uint8_t>(data_ | 0xF9);  // bits 1 and 2 only clear
      return;
    case 0x80:
      check(tWLWH_CE, "chip erase");
      busyUntil_ = now;
      std::fill(mem_.begin(), mem_.end(), 0xFF);
      lock_ = 0xFF;
      ++erases_;
      return;
    default:
      Note("WR pulse for a command that writes nothing");
      return;
  }
}

int AvrModel::Bus(const BoardLines& l, int64_t now) {
  if (!powered_ || !hv_ || l.busMode() || !l.strobe()) return -1;
  const uint32_t reg = l.address;
  if ((reg & 0x60000) != 0x40000) return -1;  // /OE not low
  const bool bs = reg & 0x100;
  const bool noVerify = !(lock_ & 0x04) && !(lock_ & 0x02);
  int v = -1;
  switch (command_) {
    case 0x02: {
      if (now < busyUntil_) return 0xFF;
      const uint32_t word = (addrHigh_ << 8 | addrLow_) % (part_.flashBytes / 2);
      v = noVerify ? 0xFF : mem_[word * 2 + (bs ? 1 : 0)];
      break;
    }
    case 0x03:
      if (now < busyUntil_) return 0xFF;
      v = noVerify ? 0xFF : mem_[part_.flashBytes + (addrHigh_ << 8 | addrLow_) % part_.eepromBytes];
      break;
    case 0x08: v = addrLow_ < 3 ? part_.sig[addrLow_] : 0xFF; break;
    case 0x04:
      // BS high: lock bit 1 on bit 7, lock bit 2 on bit 6, the fuses below.
      v = bs ? (((lock_ >> 1) & 1) << 7 | ((lock_ >> 2) & 1) << 6 | (fuses_ & 0x3F)) : (fuses_ & 0x3F);
      break;
    default: return -1;
  }
  const uint8_t byte = static_cast<uint8_t>((v & ~stuckMask_) | (stuckValue_ & stuckMask_));
  return mcu::ChipToBoard(byte);
}

}  // namespace tilvar::sim
