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
#include <string>
#include <vector>

#include "sim/chip_model.h"

namespace tilvar::sim {

// One data-sheet time under the sheet's own parameter name, in microseconds
// (0: no limit that side).
struct SectorFlashTiming {
  const char* name;
  double minUs = 0;
  double maxUs = 0;
};

class SectorFlashModel final : public ChipModel {
 public:
  enum class IdEntry { Atmel, Winbond };  // AA/55/90, or AA/55/80/AA/55/60

  struct Config {
    std::string name = "AT29C010A";
    uint32_t size = 0x20000;
    uint32_t sectorSize = 128;
    uint8_t maker = 0x1F;
    uint8_t device = 0xD5;
    IdEntry id = IdEntry::Atmel;
    double writeUs = 10000;        // the sector's self-timed write (tWC)
    double eraseUs = 20000;        // software chip erase (tEC)
    double byteLoadMaxUs = 150;    // tBLC, the byte-load window
    bool needsJumper = false;      // AT29C256: /WE reaches pin 27 only through the pin 3 - pin 31 wire
  };

  explicit SectorFlashModel(Config config);

  // The data-sheet times the model checks.
  const std::vector<SectorFlashTiming>& Timing() const { return timing_; }

  void PowerOn(int64_t now) override;
  void PowerOff(int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return config_.name; }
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
  int64_t Ticks(double us) const;

  Config config_;
  std::vector<SectorFlashTiming> timing_;
  std::vector<uint8_t> mem_;
  bool powered_ = false;
  bool we_ = false;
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

// The chip a menu item of DeviceType 9 or 22 stands for; items sharing a Tag
// are told apart by their caption.
SectorFlashModel::Config SectorFlashPart(int32_t deviceType, int32_t tag, const std::string& caption);

}  // namespace tilvar::sim
