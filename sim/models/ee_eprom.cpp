#include "sim/models/ee_eprom.h"

#include <bit>
#include <vector>

namespace tilvar::sim {

ErasableEpromModel::ErasableEpromModel(ErasablePart part)
    : part_(std::move(part)),
      eprom_(part_.eprom),
      wiring_(AddressWiring::Identity(std::countr_zero(part_.eprom.size))) {}

void ErasableEpromModel::PowerOn(int64_t now) {
  powered_ = true;
  mode_ = Mode::Read;
  eprom_.PowerOn(now);
}

void ErasableEpromModel::PowerOff(int64_t now) {
  if (erasing_) Note("supply removed during an erase pulse");
  erasing_ = false;
  powered_ = false;
  mode_ = Mode::Read;
  strobe_ = false;
  eprom_.PowerOff(now);
}

uint32_t ErasableEpromModel::Address(const BoardLines& l) const { return wiring_.Map(l.address) & (part_.eprom.size - 1); }

bool ErasableEpromModel::EraseCondition(const BoardLines& l) const {
  return powered_ && l.supply() && l.aux() && jumper_ && l.busMode() && l.strobe() && l.data == 0xFF &&
         Address(l) == 0;
}

void ErasableEpromModel::Erased(int64_t ticks) {
  (void)ticks;
  ++erasePulses_;
  // A program pulse since the last erase means the chip needs a full erase again.
  if (eprom_.PulseCount() != programPulsesAtErase_) {
    pulsesSinceProgram_ = 0;
    programPulsesAtErase_ = eprom_.PulseCount();
  }
  ++pulsesSinceProgram_;
  if (pulsesSinceProgram_ < eraseNeed_) return;
  std::vector<std::pair<uint32_t, uint8_t>> keep;
  for (const auto& [a, need] : slow_)
    if (pulsesSinceProgram_ < need) keep.emplace_back(a, eprom_.At(a));
  eprom_.Erase();
  for (const auto& [a, v] : keep) eprom_.Set(a, v);
  partial_.clear();
  ++erases_;
}

void ErasableEpromModel::EndErase(int64_t, int64_t width) {
  if (!CheckTime(part_.timing.tERASE, width, "erase pulse")) return;
  Erased(width);
}

void ErasableEpromModel::Lines(const BoardLines& l, int64_t now) {
  const bool vpe = powered_ && l.supply() && l.aux();
  if (vpe && vpeOn_ < 0) vpeOn_ = now;
  if (!vpe) vpeOn_ = -1;

  if (part_.commandRegister && vpe) {
    // The command register: the strobe is its write enable.
    const bool strobe = l.strobe();
    if (strobe && !strobe_) {
      strobeFall_ = now;
      strobeAddress_ = Address(l);
      EndTimedStep(now);
    } else if (!strobe && strobe_) {
      if (l.busMode()) {
        CheckTime(part_.timing.tWP, now - strobeFall_, "command write pulse");
        Command(strobeAddress_, l.data, now);
      } else {
        Note("command strobe with the outputs on: no write");
      }
    }
    strobe_ = strobe;
    return;
  }
  if (part_.commandRegister) {
    if (mode_ != Mode::Read) EndTimedStep(now);
    mode_ = Mode::Read;   // Vpp off resets the register
    strobe_ = l.strobe();
  }

  const bool erase = EraseCondition(l);
  if (erase && !erasing_) {
    // The erase condition ends whatever program condition led up to it.
    BoardLines off = l;
    off.control = static_cast<uint8_t>(off.control & ~0x08);
    eprom_.Lines(off, now);
    erasing_ = true;
    eraseStart_ = now;
    CheckTime(part_.timing.tVPS, now - vpeOn_, "Vpe before the erase pulse");
    return;
  }
  if (erasing_) {
    if (erase) return;
    erasing_ = false;
    EndErase(now, now - eraseStart_);
  }
  eprom_.Lines(l, now);
}

void ErasableEpromModel::EndTimedStep(int64_t now) {
  const int64_t width = now - stepStart_;
  if (mode_ == Mode::Programming) {
    CheckTime(part_.timing.tWHWH1, width, "program time");
    int64_t& done = partial_[programAddress_];
    done += width;
    if (done >= MicrosecondsToTicks(part_.timing.programUs)) {
      eprom_.Set(programAddress_, eprom_.At(programAddress_) & programData_);
      partial_.erase(programAddress_);
    }
    programPulsesAtErase_ = UINT64_MAX;   // programmed since the last erase
    mode_ = Mode::ProgramVerify;
  } else if (mode_ == Mode::Erasing) {
    if (CheckTime(part_.timing.tWHWH2, width, "erase time")) Erased(width);
    mode_ = Mode::EraseVerify;
  }
}

void ErasableEpromModel::Command(uint32_t address, uint8_t data, int64_t now) {
  switch (mode_) {
    case Mode::ProgramSetup:
      programAddress_ = address;
      programData_ = data;
      mode_ = Mode::Programming;
      stepStart_ = now;
      return;
    case Mode::EraseSetup:
      if (data == 0x20) {
        mode_ = Mode::Erasing;
        stepStart_ = now;
      } else {
        Note("erase set-up not confirmed by a second 0x20");
        mode_ = Mode::Read;
      }
      return;
    default:
      break;
  }
  switch (data) {
    case 0x40: mode_ = Mode::ProgramSetup; break;
    case 0xC0: mode_ = Mode::ProgramVerify; break;
    case 0x00: case 0xFF: mode_ = Mode::Read; break;
    case 0x20: mode_ = Mode::EraseSetup; break;
    case 0xA0: mode_ = Mode::EraseVerify; break;
    default:
      Note("unknown command");
      mode_ = Mode::Read;
      break;
  }
}

int ErasableEpromModel::Bus(const BoardLines& l, int64_t now) {
  if (part_.commandRegister && powered_ && l.supply() && l.aux()) {
    // At Vpp the outputs follow /OE with /PGM high: array, program verify or
    // erase verify reads at the address on the pins.
    if (l.busMode() || l.strobe()) return -1;
    return eprom_.Bus(l, now);
  }
  if (erasing_) return -1;
  return eprom_.Bus(l, now);
}

namespace {

struct Item {
  int32_t type;
  int32_t tag;
  const char* name;
  uint32_t size;
  EpromPins pins;
  double cellUs;
};

// W27E/W27C: 100 us program pulses, 100 ms erase at 14 V; SST27SF and
// SST37VF: 20 us and 15 us byte program, 100 ms erase; MX26C: quick-pulse
// command set.
constexpr Item kItems[] = {
    {24, 1, "W27E256", 0x8000, EpromPins::CePgm, 100},
    {24, 2, "W27E512", 0x10000, EpromPins::SharedOeVpp, 100},
    {24, 3, "W27E010", 0x20000, EpromPins::SeparatePgm, 100},
    {24, 4, "W27E020", 0x40000, EpromPins::SeparatePgm, 100},
    {24, 5, "W27E040", 0x80000, EpromPins::CePgm, 100},
    {30, 101, "MX26C1000", 0x20000, EpromPins::SeparatePgm, 20},
    {30, 102, "MX26C2000", 0x40000, EpromPins::SeparatePgm, 20},
    {37, 101, "SST37VF512", 0x10000, EpromPins::SeparatePgm, 15},
    {37, 102, "SST37VF010", 0x20000, EpromPins::SeparatePgm, 15},
    {37, 103, "SST37VF020", 0x40000, EpromPins::SeparatePgm, 15},
    {37, 104, "SST37VF040", 0x80000, EpromPins::SeparatePgm, 15},
};

}  // namespace

std::unique_ptr<ErasableEpromModel> MakeErasableEprom(int32_t deviceType, int32_t tag) {
  for (const Item& i : kItems) {
    if (i.type != deviceType || i.tag != tag) continue;
    ErasablePart p;
    p.eprom = EpromPart{i.name, i.size, i.pins, MicrosecondsToTicks(i.cellUs), false};
    p.commandRegister = i.type == 30;
    p.timing.programUs = i.cellUs;
    return std::make_unique<ErasableEpromModel>(std::move(p));
  }
  return nullptr;
}

}  // namespace tilvar::sim
