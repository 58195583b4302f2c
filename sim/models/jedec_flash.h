// A 5 V or 3 V flash with the JEDEC software command set (29F, 39SF/49F,
// MX29F, the boot-block 29F00x/49F00x, and the 8/16-bit 29Fx00/29LVx00/39VF
// parts). /WE is the strobe (control bit 3 set asserts it), the board's bus
// mode drives the data pins, serial mode enables the outputs. Commands are
// decoded on the part's command address lines only (A0-A14 on the byte-wide
// parts); the address is latched on the falling edge of /WE and the data on
// its rising edge. A 16-bit part runs in byte mode in the 8-bit socket or in
// word mode behind the 16-bit adapter (WordLanes). Every write cycle is
// measured against the part's timing table.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/word_lanes.h"
#include "sim/wiring.h"

namespace tilvar::sim {

// The write-cycle and embedded-operation times of a part's data sheet.
struct JedecTiming {
  TimingLimit tWP{"tWP", 0.09};     // /WE low
  TimingLimit tWPH{"tWPH", 0.09};   // /WE high between write cycles
  TimingLimit tDS{"tDS", 0.05};     // data set-up before /WE rises
  TimingLimit tDH{"tDH", 0.0};      // data held after /WE rises
  TimingLimit tAH{"tAH", 0.05};     // address held after /WE falls
  double tBP = 10;                  // byte program (typical; the routines retry a byte still busy), us
  double tEC = 500000;              // chip erase (typical), us
  // MXIC sector protection: the protect and unprotect write pulses.
  TimingLimit tWPP1{"tWPP1", 10};
  TimingLimit tWPP2{"tWPP2", 12000};
  // ST / EON protection at VID on A9 and /OE: the /WE pulse that protects a
  // sector, and the longer one that unprotects the chip.
  TimingLimit tPLPH{"tPLPH", 100};
  TimingLimit tPLPHu{"tPLPH (unprotect)", 10000};
  // MX29F1610 page program: bytes of one page load within the byte-load
  // cycle time; the program starts once that window closes after the last.
  TimingLimit tBLC{"tBLC", 0.3, 30};
};

class JedecFlashModel : public ChipModel {
 public:
  struct Config {
    uint32_t size = 0x80000;
    uint8_t maker = 0x01;
    uint16_t device = 0xA4;          // a word on the 16-bit parts (low byte in byte mode)
    bool continuation = false;       // maker and device at 0x100/0x101, 0x7F at 0 and 1
    bool idOnSheet = true;           // false: a generic part whose codes no sheet gives (it still answers some)
    std::vector<uint32_t> sectors;   // sector start addresses; empty = eight equal ones
    std::vector<int> bootSectors;    // the boot block: lockable by the lockout command
    bool hasResetPin = false;        // RESET/Vpp pin fed from control bit 0
    bool cfi = false;
    bool unlockBypass = false;
    bool mxicProtect = false;        // AA 55 80 AA 55 20 then a write pulse: protect (A6 = 0) / unprotect all (A6 = 1)
    // ST / EON 29F0x0: sectors protected and unprotected only with the high
    // voltage that jumper wires bring from the board's Vpp line (control bit
    // 0 cleared) to A9 and /OE (and /CE): a /WE pulse of at least tPLPH at
    // A6 = 0, A1 = 1, A0 = 0 protects the addressed sector; one of at least
    // tPLPH of the unprotect with the address bits unprotectAddress set
    // unprotects the chip, once every sector is protected.
    bool hvProtect = false;
    uint32_t unprotectAddress = 0;   // A6/A12/A15 (ST) or A6/A1 (EON)
    // Command decoding: the two unlock addresses and the address lines that
    // decode them. Byte-wide parts: 0x5555/0x2AAA on A0-A14; a 16-bit part in
    // byte mode 0xAAA/0x555 (A-1 is its lowest pin), in word mode 0x555/0x2AA;
    // SST 39VF in word mode 0x5555/0x2AAA.
    uint32_t unlock1 = 0x5555;
    uint32_t unlock2 = 0x2AAA;
    uint32_t commandLines = 0x7FFF;
    // A 16-bit part in byte mode: autoselect and CFI count words, A-1 is
    // don't care there (the device code is at byte address 2).
    bool byteModeOf16 = false;
    // Behind the 16-bit adapter: word addresses, words on the data pins
    // (command words: the high byte is don't care).
    bool wordMode = false;
    // MX29F1610: after a program or erase command the reads return its
    // status register (SR7 ready, SR4 program failed) until a reset command.
    bool statusRegister = false;
    // The second cycle of the unlock-bypass reset: 0x00 (AMD), 0xF0 (the
    // Fujitsu fast mode).
    uint8_t bypassExit = 0x00;
    JedecTiming timing;
    std::string name = "29F040";
  };

  // One program command the chip accepted, for timing checks.
  struct ProgramOp {
    uint32_t address;    // in words in word mode
    uint16_t data;
    int64_t weWidth;     // ticks /WE was low for the data cycle
    int64_t recovery;    // ticks from /WE high to the next read (-1 while none)
    bool bypass;
  };

  explicit JedecFlashModel(Config config, AddressWiring wiring = AddressWiring::Identity());

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }
  ChipFacts Facts() const override;
  ControlWiring Wiring() const override;
  int AddressBits() const override { return BitsFor(Locations()); }

  // Fault knobs.
  // Address and mask in the part's own units: bytes, or words in word mode.
  void SetStuckBits(uint32_t address, uint16_t mask, uint16_t value) {
    stuckAddress_ = address, stuckMask_ = mask, stuckValue_ = value;
  }
  void SetNeverFinishes(bool on) { neverFinishes_ = on; }
  // The status-register part's program fails: SR4 set, the cell unchanged.
  void SetStatusError(bool on) { statusError_ = on; }
  // A weak cell that takes `commands` program commands before it holds.
  void SetWeakCell(uint32_t address, int commands) { weakAddress_ = address, weakLeft_ = commands; }
  void ProtectSector(int index, bool on) { protected_.at(static_cast<size_t>(index)) = on; }
  // A sector whose protection never takes.
  void SetCannotProtect(int index) { cannotProtect_ = index; }
  // The jumper wires of the ST / EON protection: fitted as the boxes ask
  // (/OE and A9, and /CE too for the chip unprotect of the ST parts), or not.
  void SetProtectWires(bool fitted) { wiresFitted_ = fitted; }
  int ChipUnprotects() const { return chipUnprotects_; }
  size_t SectorCount() const { return protected_.size(); }
  void ProtectAll(bool on) { std::fill(protected_.begin(), protected_.end(), on); }
  bool SectorProtected(int index) const { return protected_.at(static_cast<size_t>(index)); }
  // The boot block's programming lockout, as the lockout command leaves it
  // (non-volatile: a new chip has it off).
  void SetBootBlockLocked(bool on) { bootLocked_ = on; }
  bool BootBlockLocked() const { return bootLocked_; }

  const std::vector<ProgramOp>& Programs() const { return programs_; }
  int ChipErases() const { return chipErases_; }
  int SectorForAddress(uint32_t a) const;
  const std::vector<uint8_t>& CfiTable() const { return cfi_; }
  const Config& Part() const { return config_; }

 protected:
  enum class Mode { Read, Autoselect, Cfi, Bypass, Status };
  enum class Step { None, Unlock1, Unlock2, ProgramSetup, Erase80, Erase1, Erase2, ProtectSetup, BypassProgram, BypassExit };
  enum class Busy { None, Program, Erase };

  // Bytes, or words in word mode.
  uint32_t Locations() const { return config_.wordMode ? config_.size / 2 : config_.size; }
  // The chip's own address pins, then the size (0x60000 parts alias above it).
  uint32_t Address(const BoardLines& l) const { return (wiring_.Map(l.address) & pins_) % Locations(); }
  // The first byte of a location in the array.
  uint32_t ByteAt(uint32_t location) const { return config_.wordMode ? location * 2 : location; }
  // The address the autoselect and CFI tables see.
  uint32_t TableAddress(uint32_t location) const { return config_.byteModeOf16 ? location >> 1 : location; }
  uint32_t CommandAddress(uint32_t a) const { return a & cmdPins_; }
  bool IsBoot(int sector) const;
  bool Writable(uint32_t a) const;

 private:
  void WriteCycle(uint32_t a, uint16_t d, int64_t now, int64_t width);
  void Program(uint32_t a, uint16_t d, int64_t now, int64_t width, bool bypass);
  // What the chip drives at location a (a word in word mode).
  int Output(uint32_t a);
  void ChipErase(int64_t now);
  void Settle(int64_t now);
  uint16_t ArrayRead(uint32_t a) const;
  void BuildCfi();
  void Protect(uint32_t a);
  void UnprotectChip();
  void HighVoltagePulse(uint32_t a, int64_t width);

  Config config_;
  AddressWiring wiring_;
  uint32_t pins_;
  uint32_t cmdPins_;
  std::vector<uint8_t> mem_;
  std::vector<bool> protected_;
  std::vector<uint8_t> cfi_;
  bool bootLocked_ = false;
  bool powered_ = false;
  bool vhv_ = false;   // 12 V on RESET
  bool we_ = false;
  bool auxSeen_ = false;
  int lastControl_ = -1;
  int64_t weFall_ = 0;
  int64_t weRise_ = -1;
  int64_t dataAt_ = 0;         // the bus last changed
  uint16_t lastData_ = 0;
  WordLanes lanes_;
  bool lastBus_ = false;
  bool dataHeld_ = true;       // the data after the last /WE rise has changed since
  uint32_t weAddress_ = 0;
  std::vector<bool> eraseSet_;
  Mode mode_ = Mode::Read;
  Step step_ = Step::None;
  Busy busy_ = Busy::None;
  int64_t busyUntil_ = 0;
  uint32_t busyAddress_ = 0;
  uint16_t busyData_ = 0;
  uint8_t statusBits_ = 0;     // SR4 of the status-register part
  bool toggle_ = false;
  int64_t lastWeRise_ = -1;
  bool awaitingRead_ = false;

  uint32_t stuckAddress_ = 0;
  uint16_t stuckMask_ = 0, stuckValue_ = 0;
  bool neverFinishes_ = false;
  bool statusError_ = false;
  uint32_t weakAddress_ = 0;
  int weakLeft_ = 0;

  int cannotProtect_ = -1;
  bool wiresFitted_ = true;
  bool hvWired_ = false;   // the wires carry the high voltage now
  int chipUnprotects_ = 0;

  std::vector<ProgramOp> programs_;
  int chipErases_ = 0;
};

// The part of that name as its sheet describes it (nullopt: no JEDEC part
// has it), for tests that change a knob of the configuration first.
std::optional<JedecFlashModel::Config> JedecChipConfig(std::string_view name);
// The part of that name (nullptr: no JEDEC part has it).
std::unique_ptr<ChipModel> MakeJedecFlashChip(std::string_view name);

}  // namespace tilvar::sim
