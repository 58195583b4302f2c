// A PIC microcontroller in ICSP programming mode: the 14-bit flash parts
// (16F84/A, 16F62x/A, 16F818/819, 16F87x/A, 12F629/675, 16F630/676), the
// 14-bit OTP parts (16C62x, 16C71x, 16C6x/7x) and the 12-bit OTP parts
// (12C508/509, 12CE518/519, 16C505).
//
// Lines: RB7 (data) is the data register's bit 0 wired-AND with the chip's
// output, read inverted on status bit 7; RB6 (clock) is bit 1; MCLR sits at
// Vpp while control bit 0 is cleared; VDD is control bit 2. Raising Vpp with
// VDD on and RB6/RB7 low enters programming mode with the PC at 0 (12-bit
// core: at the configuration word, 0xFFF). Commands are 6 bits, least
// significant first, taken on the falling clock edges; data words are 16
// clocks: a start bit, 14 bits LSB first, a stop bit. Read data is driven
// from the rising edge of the second clock.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/icsp.h"

namespace tilvar::sim {

// The times of the part's programming data sheet, in virtual ticks (0.8381 us).
struct PicTiming {
  int64_t tHLD0;    // Vpp rise to the first clock
  int64_t tDLY1;    // end of a command to the first clock of its data
  int64_t tDLY2;    // end of a command or data word to the next command
  int64_t tPROG;    // internally timed erase/program cycle (command 8, or 24 where it is internally timed)
  int64_t tERA;     // bulk or chip erase
  int64_t tPROG2;   // externally timed programming, minimum (24..23; OTP: 8..14, one pulse)
  int64_t tDIS;     // after end programming, before the next command
};

class PicModel final : public IcspModel {
 public:
  enum class Core { Flash14, Otp14, Otp12 };

  struct Config {
    const char* name = "PIC16F84A";
    Core core = Core::Flash14;
    uint32_t words = 1024;
    uint32_t eeprom = 0;          // data EEPROM bytes
    int latch = 1;                // program-memory write latches (1, 4 or 8)
    uint16_t deviceId = 0;        // word 0x2006; 0: not implemented (reads 0x3FFF)
    bool cpDisableErase = false;  // commands 1, 7 then 8: erase everything, protection included
    bool bulkErase = false;       // commands 9 (program) and 11 (data)
    bool bulkNeeds8 = false;      // the bulk erase runs on the following command 8
    bool chipErase31 = false;     // command 31
    bool externalTiming = false;  // command 24 runs until command 23
    bool cmd8Erases = true;       // command 8 erases before it programs (else it only clears bits)
    uint16_t cpMask = 0;          // configuration bits that protect program memory when cleared
    uint16_t cpdMask = 0;         // ... the data EEPROM
    int32_t osccalWord = -1;      // factory calibration word address, or -1
    uint16_t osccal = 0;
    bool bandgap = false;         // 12F6xx: factory bandgap calibration in bits 13:12 of the configuration
    uint16_t bandgapBits = 0;
    bool windowed = false;        // UV-erasable (JW)
    PicTiming timing{};
  };

  explicit PicModel(Config config);

  void PowerOff(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return raw_; }
  std::string Name() const override { return config_.name; }
  // Program words as bytes; the write latch as the page; the ID at 0x2006.
  ChipFacts Facts() const override {
    return {config_.words * 2, config_.latch > 1 ? 2u * static_cast<uint32_t>(config_.latch) : 0u, config_.deviceId != 0, 0,
            config_.deviceId};
  }
  const Config& config() const { return config_; }

  // The word at a chip address (program memory, 0x2000.. configuration space
  // on 14-bit cores; IDs after program memory and 0xFFF on the 12-bit core).
  uint16_t Word(uint32_t address) const;
  void SetWord(uint32_t address, uint16_t value);
  uint8_t Eeprom(uint32_t j) const { return raw_[EeOffset() + j]; }
  void SetEeprom(uint32_t j, uint8_t v) { raw_[EeOffset() + j] = v; }
  uint32_t ConfigAddress() const { return config_.core == Core::Otp12 ? 0xFFF : 0x2007; }
  uint16_t Blank() const { return config_.core == Core::Otp12 ? 0x0FFF : 0x3FFF; }

  // Fault knobs.
  // OTP cells need n pulses before they take their data; 0: never.
  void SetPulsesNeeded(int n) { pulsesNeeded_ = n; }
  // Writes to this word address never take.
  void SetDeadWord(int64_t address) { deadWord_ = address; }
  // Every programming cycle from now on stays busy.
  void SetNeverEnds(bool on) { neverEnds_ = on; }
  // A windowed part under the UV lamp: everything blank again.
  void UvErase();

  // What happened, for tests.
  int Pulses(uint32_t address) const;
  int Erases() const { return erases_; }
  int Writes() const { return writes_; }

 private:
  enum class Phase { Command, DataIn, DataOut };

  uint32_t Index(uint32_t address, bool& valid) const;
  uint32_t EeOffset() const { return WordSlots() * 2; }
  uint32_t WordSlots() const { return config_.words + (config_.core == Core::Otp12 ? 5 : 8); }
  bool InConfigSpace() const { return config_.core != Core::Otp12 && pc_ >= 0x2000; }
  bool ProgramProtected() const;
  bool DataProtected() const;
  bool Busy(int64_t now) const { return neverEnds_ ? busyFrom_ >= 0 : now < busyUntil_; }
  void Enter(int64_t now) override;
  void Leave(int64_t now) override;
  void Rise(int64_t now) override;
  void Fall(bool data, int64_t now) override;
  void Execute(int cmd, int64_t now);
  void DataLoaded(uint16_t word);
  uint16_t ReadOut() const;
  void Increment();
  void StartCycle(int64_t now, int64_t length);
  void WriteLatches(bool erase);
  void WriteWord(uint32_t address, uint16_t value, bool erase);
  void EraseProgram(bool withConfig);
  void EraseData();
  void EndExternal(int64_t now);

  Config config_;
  std::vector<uint8_t> raw_;   // words little-endian, then the data EEPROM
  std::vector<int> pulses_;    // OTP pulses per word slot

  int64_t enteredAt_ = 0;
  int64_t lastEnd_ = 0;        // last falling edge of a command or word
  bool lastWasCommand_ = false;
  bool firstEdge_ = true;      // the first rising edge of a command or word not seen yet

  Phase phase_ = Phase::Command;
  int bits_ = 0;
  uint32_t shift_ = 0;
  int pendingCmd_ = -1;
  uint16_t outWord_ = 0;

  uint32_t pc_ = 0;
  std::vector<uint16_t> latch_;
  std::vector<bool> latched_;
  uint16_t eeLatch_ = 0xFF;
  bool lastLoadData_ = false;  // the last load was command 3
  bool armed1_ = false, armed17_ = false;
  int bulkArmed_ = 0;          // 9 or 11 waiting for command 8

  int64_t busyUntil_ = 0;
  int64_t busyFrom_ = -1;
  bool external_ = false;      // 24 (flash) or 8 (OTP) running
  int64_t externalFrom_ = 0;

  int pulsesNeeded_ = 1;
  int64_t deadWord_ = -1;
  bool neverEnds_ = false;
  int erases_ = 0, writes_ = 0;
};

// The part of that name, as its programming sheet describes it
// (nothing: no PIC part has it).
std::optional<PicModel::Config> PicPartConfig(std::string_view name);
// The same part in a socket (nullptr: no PIC part has that name).
std::unique_ptr<ChipModel> MakePicChip(std::string_view name);

}  // namespace tilvar::sim
