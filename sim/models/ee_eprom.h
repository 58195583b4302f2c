// Electrically erasable EPROMs: the UV EPROM of uv_eprom.h in every read and
// program condition, plus what their data sheets add.
//
// W27E/W27C, SST27SF, SST37VF, MX26C4000: the erase mode is Vpe on the Vpp
// pin (control bit 0 cleared), A9 at Vid (the board's erase jumper), every
// other address pin low, the data pins high (the board driving 0xFF) and the
// program strobe held for the erase time. Without the jumper A9 is a plain
// address line and the pulse is a program pulse of 0xFF: nothing changes.
//
// MX26C1000/2000 (multiple-time-programmable, the 28F quick-pulse scheme): with
// Vpp on, a strobe in bus mode writes the command register instead: 0x40 then
// the data byte (programmed until the next command write), 0xC0 program
// verify, 0x00 read, 0x20 0x20 erase (until the next command write), 0xA0
// erase verify. With Vpp off the part reads like an EPROM.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sim/chip_model.h"
#include "sim/models/uv_eprom.h"

namespace tilvar::sim {

struct ErasableTiming {
  TimingLimit tERASE{"tERASE", 100000};   // erase pulse (jumper erase), 100 ms
  TimingLimit tVPS{"tVPS", 2.0};          // Vpe set-up before the erase pulse
  // MX26C command register.
  TimingLimit tWP{"tWP", 0.1};            // command write pulse
  TimingLimit tWHWH1{"tWHWH1", 10};       // program time: data write to the next command
  TimingLimit tWHWH2{"tWHWH2", 9500};     // erase time: second 0x20 to the next command
  // What a typical cell needs (quick-pulse program); short times add up.
  double programUs = 20;
};

struct ErasablePart {
  EpromPart eprom;
  bool commandRegister = false;   // MX26C1000/2000
  ErasableTiming timing;
};

// The EPROM underneath keeps its own program pulses, set-up times and knobs;
// this adds the erase and the command register in front of it.
class ErasableEpromModel : public UvEpromModel {
 public:
  explicit ErasableEpromModel(ErasablePart part);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;

  UvEpromModel& Eprom() { return *this; }

  // Fault knobs.
  void SetJumperFitted(bool on) { jumper_ = on; }
  // The whole array needs n erase pulses (n x the erase time) before it reads
  // erased; one cell may need more than the rest.
  void SetErasePulsesNeeded(int n) { eraseNeed_ = n; }
  void SetSlowCell(uint32_t address, int pulses) { slow_[address] = pulses; }

  int ErasePulses() const { return erasePulses_; }
  int Erases() const { return erases_; }

 private:
  uint32_t ChipAddress(const BoardLines& l) const;
  bool EraseCondition(const BoardLines& l) const;
  void EndErase(int64_t now, int64_t width);
  void Command(uint32_t address, uint8_t data, int64_t now);
  void EndTimedStep(int64_t now);
  void Erased(int64_t ticks);

  ErasablePart part_;
  AddressWiring wiring_;
  bool powered_ = false;
  bool jumper_ = true;
  int eraseNeed_ = 1;
  std::unordered_map<uint32_t, int> slow_;
  int erasePulses_ = 0;
  int erases_ = 0;
  int pulsesSinceProgram_ = 0;          // erase pulses since the chip was last programmed
  uint64_t programPulsesAtErase_ = 0;   // the EPROM's pulse count then

  bool erasing_ = false;    // jumper erase pulse running
  int64_t eraseStart_ = 0;
  int64_t vpeOn_ = -1;

  // MX26C command register.
  enum class Mode { Read, ProgramSetup, Programming, ProgramVerify, EraseSetup, Erasing, EraseVerify };
  Mode mode_ = Mode::Read;
  bool strobe_ = false;
  int64_t strobeFall_ = 0;
  uint32_t strobeAddress_ = 0;
  int64_t stepStart_ = 0;
  uint32_t programAddress_ = 0;
  uint8_t programData_ = 0xFF;
  std::unordered_map<uint32_t, int64_t> partial_;
};

// The electrically erasable EPROM of that name (nullptr: no such part).
std::unique_ptr<ErasableEpromModel> MakeErasableEprom(std::string_view name);

}  // namespace tilvar::sim
