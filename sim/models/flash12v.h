// The 12 V byte-wide flashes of the 28F families, as their data sheets
// describe them:
//  - 28F256..28F040 (Intel, AMD, Catalyst): a command register active only
//    with 12 V on Vpp (0x00 read, 0x90 identifier, 0x40 + data program,
//    0xC0 program verify, 0x20 0x20 erase, 0xA0 erase verify, 0xFF 0xFF
//    reset). A program or erase operation runs from the rising edge of its
//    last write to the next write, which ends it; cells only clear when
//    programmed, and an erase pulse acts on the whole array.
//  - Am28FxxxA: embedded algorithms (0x50 + data program, 0x30 0x30 chip
//    erase with its own pre-programming) with DQ7 data polling.
//  - MX28F1000/2000: automatic program (0x40 + data) and chip erase
//    (0x30 0x30) with DQ7 polling.
//  - SST28SF040A / LE28F4001: 5 V only, software data protection on at
//    power-up, lifted and set by seven read cycles; 0x10 + data program,
//    0x30 0x30 chip erase, 0x20 + 0xD0 erase of a 256-byte sector, 0x90 ID,
//    0xFF reset; data polling on DQ7.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sim/models/command_flash.h"

namespace tilvar::sim {

enum class Flash12VKind { QuickPulse, Embedded, Automatic };

struct Flash12VPart {
  std::string name;
  uint32_t size = 0x20000;
  Flash12VKind kind = Flash12VKind::QuickPulse;
  uint8_t maker = 0x89, device = 0xB4;
};

class Flash12VModel final : public CommandFlash {
 public:
  explicit Flash12VModel(Flash12VPart part);

  // The data-sheet times checked (28F010, Am28F010A, MX28F1000P sheets).
  static const TimingLimit kTWP;      // /WE pulse width
  static const TimingLimit kTWHWH1;   // duration of a quick-pulse program operation
  static const TimingLimit kTWHWH2;   // duration of a quick-pulse erase operation
  static const TimingLimit kTWHGL;    // write recovery before a read (verify)
  static const TimingLimit kTVPEL;    // Vpp set-up before the first write

  // Fault knobs.
  // The cell needs n program operations before its bits hold (0: never).
  void SetProgramNeed(uint32_t address, int n) { programNeed_[address & Mask()] = n; }
  // The cell needs n erase operations of the array before it reads 0xFF.
  void SetEraseNeed(uint32_t address, int n) { eraseNeed_[address & Mask()] = n; }

  int ProgramOperations() const { return programOps_; }
  int EraseOperations() const { return eraseOps_; }
  // Erase operations started while some cell was not programmed to 0x00.
  int OverErases() const { return overErases_; }
  const Flash12VPart& Part() const { return part_; }
  ChipFacts Facts() const override { return {part_.size, 0, true, part_.maker, part_.device}; }

 protected:
  void Write(uint32_t address, uint8_t data, int64_t now) override;
  int Read(uint32_t address, int64_t now) override;
  void Reset(int64_t now) override;
  void Settle(int64_t now) override;
  void VppChanged(bool on, int64_t now) override;

 private:
  // Writing: a quick-pulse part's program or erase under way, its array
  // readable only after the verify (C0H, A0H) or read (00H) command.
  enum class Mode { Array, Id, ProgramVerify, EraseVerify, Polling, Writing };
  enum class Pending { None, Program, Erase, Reset };
  enum class Op { None, Program, Erase };

  void EndOperation(int64_t now);
  void ProgramCell(uint32_t a, uint8_t d);
  void EraseArray();

  Flash12VPart part_;
  Mode mode_ = Mode::Array;
  Pending pending_ = Pending::None;
  Op op_ = Op::None;           // a quick-pulse operation running, or an embedded one busy
  int64_t opStart_ = 0;
  int64_t busyUntil_ = 0;
  uint32_t opAddress_ = 0;
  uint8_t opData_ = 0;
  uint32_t verifyAddress_ = 0;
  int64_t vppSince_ = -1;
  bool firstWrite_ = true;
  std::map<uint32_t, int> programNeed_, programDone_;
  std::map<uint32_t, int> eraseNeed_;
  int erasesSinceProgram_ = 0;
  int programOps_ = 0, eraseOps_ = 0, overErases_ = 0;
  bool toggle_ = false;
};

struct Sst28Part {
  std::string name = "SST28SF040A";
  uint32_t size = 0x80000;
  uint8_t maker = 0xBF, device = 0x04;
};

class Sst28Model final : public CommandFlash {
 public:
  explicit Sst28Model(Sst28Part part);

  // The data-sheet times (SST28SF040A sheet).
  static const TimingLimit kTWP;   // /WE pulse width
  static const TimingLimit kTBP;   // byte program
  static const TimingLimit kTSE;   // sector erase
  static const TimingLimit kTSCE;  // chip erase

  bool Protected() const { return protected_; }
  ChipFacts Facts() const override { return {part_.size, 0, true, part_.maker, part_.device}; }
  int SectorErases() const { return sectorErases_; }
  int ChipErases() const { return chipErases_; }
  // The cell needs n program operations before its bits hold (0: never).
  void SetProgramNeed(uint32_t address, int n) { programNeed_[address & Mask()] = n; }

 protected:
  void Write(uint32_t address, uint8_t data, int64_t now) override;
  int Read(uint32_t address, int64_t now) override;
  void ReadCycle(uint32_t address, int64_t now) override;
  void Reset(int64_t now) override;
  void Settle(int64_t now) override;

 private:
  enum class Mode { Array, Id };
  enum class Pending { None, Program, SectorErase, ChipErase };
  enum class Busy { None, Program, Sector, Chip };

  Sst28Part part_;
  Mode mode_ = Mode::Array;
  Pending pending_ = Pending::None;
  Busy busy_ = Busy::None;
  int64_t busyUntil_ = 0;
  uint32_t busyAddress_ = 0;
  uint8_t busyData_ = 0;
  bool protected_ = true;
  int sequence_ = 0;   // reads of the protect/unprotect sequence seen in order
  bool toggle_ = false;
  int sectorErases_ = 0, chipErases_ = 0;
  std::map<uint32_t, int> programNeed_, programDone_;
};

// The 12 V, SST28SF/LE28F or Intel write-state-machine part of that name
// (nullptr: none of them has it).
std::unique_ptr<ChipModel> MakeFlash28Chip(std::string_view name);

}  // namespace tilvar::sim
