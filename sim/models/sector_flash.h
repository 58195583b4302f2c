// The 5 V flash memories written a whole sector at a time under software data
// protection (Atmel AT29C, ASD AE29F, Winbond W29EE/W29C, SST PH29EE), as
// their data sheets describe them: AA@5555, 55@2AAA, A0@5555 (decoded on
// A0-A14) opens a sector load; the bytes of one sector follow, each /WE
// falling edge within tBLC of the last; when tBLC passes without a load the
// chip erases the sector and writes it by itself (tWC), bytes not loaded
// becoming 0xFF. Meanwhile reads return DQ7 inverted with DQ6 toggling and
// writes are ignored. AA/55/80/AA/55/10 erases the chip (tEC). The ID mode
// is entered by AA/55/90 (Atmel, with the two boot-block lockout bytes at 2
// and at the top block's xxFF2) or by AA/55/80/AA/55/60 (Winbond), and left
// by AA/55/F0.
//
// /WE is the strobe (control bit 3 set asserts it): the address is latched on
// its falling edge, the data on its rising edge; the board's bus mode drives
// the data pins, serial mode enables the outputs.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"

namespace tilvar::sim {

// The write-cycle times of a part's data sheet (AT29C010A, W29EE011 AC
// programming characteristics).
struct SectorFlashTiming {
  TimingLimit tWP{"tWP", 0.2};        // /WE low
  TimingLimit tWPH{"tWPH", 0.2};      // /WE high between loads
  TimingLimit tDS{"tDS", 0.05};       // data set-up before /WE rises
  TimingLimit tAH{"tAH", 0.05};       // address held after /WE falls
  TimingLimit tBLC{"tBLC", 0, 150};   // byte-load cycle: the next load within it
  TimingLimit tWC{"tWC", 0, 10000};   // the sector's self-timed write
  TimingLimit tEC{"tEC", 0, 20000};   // software chip erase
};

class SectorFlashModel : public ChipModel {
 public:
  enum class IdEntry { Atmel, Winbond };  // AA/55/90, or AA/55/80/AA/55/60

  struct Config {
    std::string name = "AT29C010A";
    uint32_t size = 0x20000;
    uint32_t sectorSize = 128;
    uint8_t maker = 0x1F;
    uint8_t device = 0xD5;
    IdEntry id = IdEntry::Atmel;
    SectorFlashTiming timing;
    bool needsJumper = false;      // AT29C256: /WE reaches pin 27 only through the pin 3 - pin 31 wire
  };

  explicit SectorFlashModel(Config config);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }
  ChipFacts Facts() const override { return {config_.size, config_.sectorSize, true, config_.maker, config_.device}; }
  ControlWiring Wiring() const override { return {}; }
  int AddressBits() const override { return BitsFor(config_.size); }
  const Config& Part() const { return config_; }

  // Fault knobs.
  void SetDeadSector(int sector) { deadSector_ = sector; }   // never takes a write
  void SetEraseNeverEnds(bool on) { eraseNeverEnds_ = on; }
  void SetJumperFitted(bool on) { jumperFitted_ = on; }
  // Boot-block lockout (Atmel): the lowest / highest 8 KiB refuse writes.
  void SetBootLock(bool bottom, bool top) { lockBottom_ = bottom, lockTop_ = top; }

  // What the chip did, for the tests.
  int SectorWrites() const { return sectorWrites_; }
  int ChipErases() const { return chipErases_; }
  // Bytes each finished sector write took from the loads (in order).
  const std::vector<int>& LoadedCounts() const { return loadedCounts_; }

 private:
  enum class Step { None, U1, U2, Load, E80, E1, E2 };
  enum class Busy { None, Write, Erase };

  uint32_t Address(const BoardLines& l) const { return l.address & (config_.size - 1); }
  void WriteCycle(uint32_t a, uint8_t d, int64_t now);
  void Settle(int64_t now);
  void StartWrite(int64_t at);
  bool Locked(uint32_t a) const;

  Config config_;
  std::vector<uint8_t> mem_;
  bool powered_ = false;
  bool auxSeen_ = false;
  bool we_ = false;
  uint8_t lastData_ = 0;
  bool lastBus_ = false;
  int64_t dataAt_ = 0;         // the bus last changed
  int lastControl_ = -1;
  int64_t weFall_ = 0;
  int64_t weRise_ = -1;
  uint32_t weAddress_ = 0;
  Step step_ = Step::None;
  bool idMode_ = false;
  // The sector being loaded.
  bool loading_ = false;
  uint32_t loadSector_ = 0;
  int64_t lastLoad_ = 0;
  std::vector<int16_t> load_;   // -1: not loaded
  Busy busy_ = Busy::None;
  int64_t busyUntil_ = 0;
  uint8_t pollByte_ = 0;
  bool toggle_ = false;

  int deadSector_ = -1;
  bool eraseNeverEnds_ = false;
  bool jumperFitted_ = true;
  bool lockBottom_ = false, lockTop_ = false;
  int sectorWrites_ = 0;
  int chipErases_ = 0;
  std::vector<int> loadedCounts_;
};

// The part of that name as its sheet describes it (nullopt: no sector-write
// part has it), for tests that change it first.
std::optional<SectorFlashModel::Config> SectorFlashChipConfig(std::string_view name);
// The part of that name (nullptr: no sector-write part has it).
std::unique_ptr<ChipModel> MakeSectorFlashChip(std::string_view name);

}  // namespace tilvar::sim
