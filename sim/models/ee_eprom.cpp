#include "sim/models/ee_eprom.h"
#include "sim/models/named_parts.h"

#include <vector>

namespace tilvar::sim {

ErasableEpromModel::ErasableEpromModel(ErasablePart part)
    : UvEpromModel(part.eprom),
      part_(std::move(part)),
      wiring_(AddressWiring::Identity(BitsFor(part_.eprom.size))) {}

void ErasableEpromModel::PowerOn(const BoardLines& lines, int64_t now) {
  powered_ = true;
  mode_ = Mode::Read;
  UvEpromModel::PowerOn(lines, now);
}

void ErasableEpromModel::PowerOff(const BoardLines& lines, int64_t now) {
  if (erasing_) Note("supply removed during an erase pulse");
  erasing_ = false;
  powered_ = false;
  mode_ = Mode::Read;
  strobe_ = false;
  UvEpromModel::PowerOff(lines, now);
}

uint32_t ErasableEpromModel::ChipAddress(const BoardLines& l) const { return wiring_.Map(l.address) % part_.eprom.size; }

bool ErasableEpromModel::EraseCondition(const BoardLines& l) const {
  return powered_ && l.supply() && l.aux() && jumper_ && l.busMode() && l.strobe() && l.data == 0xFF &&
         ChipAddress(l) == 0;
}

void ErasableEpromModel::Erased(int64_t ticks) {
  (void)ticks;
  ++erasePulses_;
  // A program pulse since the last erase means the chip needs a full erase again.
  if (PulseCount() != programPulsesAtErase_) {
    pulsesSinceProgram_ = 0;
    programPulsesAtErase_ = PulseCount();
  }
  ++pulsesSinceProgram_;
  if (pulsesSinceProgram_ < eraseNeed_) return;
  std::vector<std::pair<uint32_t, uint8_t>> keep;
  for (const auto& [a, need] : slow_)
    if (pulsesSinceProgram_ < need) keep.emplace_back(a, At(a));
  Erase();
  for (const auto& [a, v] : keep) Set(a, v);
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
      strobeAddress_ = ChipAddress(l);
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
    UvEpromModel::Lines(off, now);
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
  UvEpromModel::Lines(l, now);
}

void ErasableEpromModel::EndTimedStep(int64_t now) {
  const int64_t width = now - stepStart_;
  if (mode_ == Mode::Programming) {
    CheckTime(part_.timing.tWHWH1, width, "program time");
    int64_t& done = partial_[programAddress_];
    done += width;
    if (done >= MicrosecondsToTicks(part_.timing.programUs)) {
      Set(programAddress_, At(programAddress_) & programData_);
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
    return UvEpromModel::Bus(l, now);
  }
  if (erasing_) return -1;
  return UvEpromModel::Bus(l, now);
}

namespace {

// Program pulses and erase from the parts' sheets: W27E (and the MX26C4000,
// an EPROM-mode MTP part) 100 us pulses in a 95-105 us window, 14 V / 12.5 V
// erase; SST27SF 20 us and SST37VF 15 us byte programs (minimums), 100 ms
// chip erase at 12 V; MX26C1000/2000 through the command register. The set-up
// and hold times are the EPROM sheets' 2 us.
EpromTiming Pulse(double minUs, double maxUs, double cellUs) {
  return {{"tPW", minUs, maxUs}, {"tAS", 2}, {"tDS", 2}, {"tOES", 2}, {"tVPS", 2}, {"tVCS", 2}, {"tDH", 2}, cellUs};
}

enum class Kind { Jumper, CommandRegister };

struct Item {
  const char* name;
  uint32_t size;
  EpromPins pins;
  double pwMinUs, pwMaxUs, cellUs;
  Kind kind = Kind::Jumper;
  uint16_t maker = 0, device = 0;  // the sheet's product ID, 0: none
};

constexpr Item kItems[] = {
    {"W27E256", 0x8000, EpromPins::CePgm, 95, 105, 100},
    {"W27E512", 0x10000, EpromPins::SharedOeVpp, 95, 105, 100},
    {"W27E010", 0x20000, EpromPins::SeparatePgm, 95, 105, 100},
    {"W27E020", 0x40000, EpromPins::SeparatePgm, 95, 105, 100},
    {"W27E040", 0x80000, EpromPins::CePgm, 95, 105, 100},
    {"MX26C4000", 0x80000, EpromPins::CePgm, 95, 105, 100},
    {"SST27SF256", 0x8000, EpromPins::CePgm, 20, 0, 20},
    {"SST27SF512", 0x10000, EpromPins::SharedOeVpp, 20, 0, 20},
    {"SST27SF010", 0x20000, EpromPins::SeparatePgm, 20, 0, 20},
    {"SST27SF020", 0x40000, EpromPins::SeparatePgm, 20, 0, 20},
    {"SST27SF040", 0x80000, EpromPins::CePgm, 20, 0, 20},
    {"MX26C1000", 0x20000, EpromPins::SeparatePgm, 0, 0, 20, Kind::CommandRegister, 0xC2, 0xCF},
    {"MX26C2000", 0x40000, EpromPins::SeparatePgm, 0, 0, 20, Kind::CommandRegister, 0xC2, 0xC3},
    {"SST37VF512", 0x10000, EpromPins::SeparatePgm, 15, 0, 15, Kind::Jumper, 0xBF, 0xC4},
    {"SST37VF010", 0x20000, EpromPins::SeparatePgm, 15, 0, 15, Kind::Jumper, 0xBF, 0xC5},
    {"SST37VF020", 0x40000, EpromPins::SeparatePgm, 15, 0, 15, Kind::Jumper, 0xBF, 0xC6},
    {"SST37VF040", 0x80000, EpromPins::SeparatePgm, 15, 0, 15, Kind::Jumper, 0xBF, 0xC2},
};

}  // namespace

std::unique_ptr<ErasableEpromModel> MakeErasableEprom(std::string_view name) {
  const Item* i = NamedPart(kItems, name);
  if (!i) return nullptr;
  ErasablePart p;
  p.eprom = EpromPart{i->name, i->size, i->pins, Pulse(i->pwMinUs, i->pwMaxUs, i->cellUs), false};
  p.eprom.maker = i->maker;
  p.eprom.device = i->device;
  p.commandRegister = i->kind == Kind::CommandRegister;
  p.timing.programUs = i->cellUs;
  return std::make_unique<ErasableEpromModel>(std::move(p));
}

}  // namespace tilvar::sim
