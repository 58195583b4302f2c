// A PIC18FXX2/XX8 in its ICSP programming mode, as Microchip's PIC18FXX2/XX8
// ICSP programming guide (DS39576) and the parts' data sheets
// describe it.
//
// Lines as on the other PICs: PGD (RB7) is the data register's bit 0
// wired-AND with the chip's output, read inverted on status bit 7; PGC (RB6)
// is bit 1; MCLR sits at VIHH while control bit 0 is cleared; VDD is control
// bit 2. Raising MCLR with VDD on and PGC/PGD low enters programming mode.
// Every operation is a 4-bit command and a 16-bit operand, least significant
// bit first, taken on the falling clock edges: 0000 runs a core instruction,
// 10xx reads a table byte (8 clocks ignored, then the byte driven from the
// rising edges), 0010 shifts out TABLAT, 11xx writes a byte pair to the
// table (1111 then programs on the next command's fourth clock, held high
// for P9 and low for P10).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/icsp.h"

namespace tilvar::sim {

class Pic18Model final : public IcspModel {
 public:
  struct Config {
    const char* name = "PIC18F452";
    uint32_t bytes = 0x8000;      // program memory
    uint32_t eeprom = 256;        // data EEPROM bytes
    uint16_t deviceId = 0x0420;   // DEVID2:DEVID1 with the revision bits 0
    uint8_t revision = 4;         // REV4:REV0 as the part answers
    bool ccp2mx = true;           // CONFIG3H implemented (the XX2 parts)
  };

  explicit Pic18Model(Config config);

  void PowerOff(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return raw_; }
  std::string Name() const override { return config_.name; }
  // Program memory in bytes, a panel's eight-byte write buffer as the page.
  ChipFacts Facts() const override { return {config_.bytes, kBuffer, true, 0, config_.deviceId}; }

  static constexpr uint32_t kBuffer = 8;       // a panel's write buffer
  static constexpr uint32_t kPanel = 0x2000;   // bytes of a panel
  static constexpr uint32_t kIdAddress = 0x200000;
  static constexpr uint32_t kConfigAddress = 0x300000;
  static constexpr uint32_t kConfigBytes = 14;

  // The byte at a chip address (program memory, IDs, configuration, device
  // ID) as the chip holds it, whatever its protection; 0 where none.
  uint8_t At(uint32_t address) const;
  void Set(uint32_t address, uint8_t value);
  uint8_t Eeprom(uint32_t a) const { return raw_[EeOffset() + a]; }
  void SetEeprom(uint32_t a, uint8_t v) { raw_[EeOffset() + a] = v; }
  // The configuration byte's bits this part implements (its erased value).
  uint8_t ConfigMask(uint32_t offset) const;

  // Fault knobs.
  // The write buffer's row holding this address takes its data on the nth programming only.
  void SetRowAttempts(uint32_t address, int n) { attemptsNeeded_[address & ~(kBuffer - 1)] = n; }
  // Every self-timed write (data EEPROM, bulk erase) from now on stays busy.
  void SetNeverEnds(bool on) { neverEnds_ = on; }

  // What happened, for tests.
  int Erases() const { return erases_; }
  int Programmings() const { return programmings_; }

 private:
  enum class Phase { Command, Operand };
  enum class Pending { None, Erase, Program };

  uint32_t IdOffset() const { return config_.bytes; }
  uint32_t ConfigOffset() const { return config_.bytes + 8; }
  uint32_t EeOffset() const { return config_.bytes + 8 + kConfigBytes; }
  bool BlockProtected(uint32_t address) const;
  bool DataProtected() const { return (At(kConfigAddress + 9) & 0x80) == 0; }
  bool Busy(int64_t now) const { return neverEnds_ ? busyFrom_ >= 0 : now < busyUntil_; }
  void Enter(int64_t now) override;
  void Leave(int64_t now) override;
  void Close(int64_t now, const std::string& how);
  void Rise(int64_t now) override;
  void Fall(bool data, int64_t now) override;
  void CommandTaken(int64_t now);
  void OperandTaken(int64_t now);
  void Core(uint16_t instruction, int64_t now);
  uint8_t TableRead(uint32_t address) const;
  void TableWrite(uint16_t pair, int64_t now);
  void Program();
  void WriteRow(uint32_t row, const uint8_t* bytes);
  void Erase(uint8_t option);
  uint8_t Register(uint8_t f, int64_t now) const;
  void SetRegister(uint8_t f, uint8_t v, int64_t now);

  Config config_;
  std::vector<uint8_t> raw_;  // program memory, IDs, configuration, data EEPROM

  int64_t enteredAt_ = 0;
  int64_t lastFall_ = 0;      // the last falling clock edge
  bool firstEdge_ = true;     // the first rising edge of a command or operand not seen yet
  bool anyClock_ = false;     // a clock since programming mode began

  Phase phase_ = Phase::Command;
  int bits_ = 0;
  uint32_t shift_ = 0;
  int command_ = 0;
  uint8_t outByte_ = 0;

  // The core's registers the programming sequences use.
  uint8_t w_ = 0, tablat_ = 0, eecon1_ = 0, eeadr_ = 0, eeadrh_ = 0, eedata_ = 0;
  uint32_t tblptr_ = 0;
  int unlock_ = 0;            // 0x55 then 0xAA written to EECON2
  bool multiPanel_ = false;   // 0x40 at 0x3C0006
  uint8_t buffer_[4][kBuffer]{};
  bool loaded_[4]{};
  uint32_t row_[4]{};
  uint8_t configLatch_ = 0xFF;
  uint32_t configAt_ = 0;
  bool configLoaded_ = false;

  Pending pending_ = Pending::None;
  uint8_t eraseOption_ = 0;
  int64_t highFrom_ = 0;      // the programming clock's rise
  bool afterProgram_ = false; // the operand after the programming clock waits P10
  int64_t busyUntil_ = 0, busyFrom_ = -1;
  int64_t eraseUntil_ = -1;   // a bulk erase runs until then (no operand before it plus P10)
  int64_t eeUntil_ = -1;      // a data EEPROM write: WR set until then
  bool neverEnds_ = false;
  std::map<uint32_t, int> attemptsNeeded_, attempts_;
  int erases_ = 0, programmings_ = 0;
};

std::unique_ptr<ChipModel> MakePic18Chip(std::string_view name);
std::optional<Pic18Model::Config> Pic18PartConfig(std::string_view name);

}  // namespace tilvar::sim
