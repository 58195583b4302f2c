// The Intel 16-bit boot-block flashes (28F400/800/160 B3, 28F800/160/320 C3)
// as their data sheets describe them, in words: 0xFF read array, 0x90 read
// identifier, 0x70 read status, 0x50 clear status, 0x40/0x10 + data word
// program, 0x20 + 0xD0 block erase; on the C3 parts 0x60 + 0xD0 unlock,
// 0x60 + 0x01 lock and 0x60 + 0x2F lock-down of one block, every block locked
// at power-up. Commands are read from DQ0-DQ7 only. After a program or erase
// the chip shows its status register: bit 7 ready, 5 erase error, 4 program
// error, 3 Vpp low, 1 block locked; the error bits stay until 0x50. Cells
// only clear when programmed; an erase sets one block of the real top or
// bottom layout (eight 4-Kword parameter blocks, 32-Kword main blocks).
//
// Two adapters carry it:
// - the TSOP48 16-bit adapter (word_lanes.h): register bits are word
//   address bits; the high lane from the latch, the lane read back by C0;
// - the modified 16-bit EPROM adapter: register bits 1-19 are the chip's
//   A0-A18 and bit 0 names the lane, as on the plain adapter; bit 20, the
//   plain adapter's A19, is re-wired as the byte-lane select. Set, the
//   board's byte meets the lane bit 0 names (both ways); cleared, it meets
//   DQ0-DQ7, where the chip takes commands and shows its status. The lane
//   the board does not drive is held at 0xFF by the adapter's pull-ups, so a
//   byte written to one lane programs nothing in the other.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/intel_wsm.h"
#include "sim/models/word_lanes.h"

namespace tilvar::sim {

struct Intel16Part {
  std::string name = "28F800C3-B";
  uint32_t words = 0x80000;
  uint16_t maker = 0x0089, device = 0x88C1;
  bool top = false;   // parameter blocks at the top end
  bool c3 = true;     // per-block locking, every block locked at power-up
};

enum class Intel16Adapter { Tsop48, EpromByteLanes };

class Intel16Model final : public ChipModel {
 public:
  Intel16Model(Intel16Part part, Intel16Adapter adapter);

  // Data-sheet times (28F800C3 and 28F400B3 AC characteristics, 2.7-3.6 V).
  // For the self-timed operations the minimum is the typical time (the
  // busy time the model keeps) and the maximum the sheet's limit.
  static const TimingLimit kTWLWH;   // /WE pulse width low
  static const TimingLimit kTWHWL;   // /WE pulse width high
  static const TimingLimit kTWHQV1;  // word program
  static const TimingLimit kTWHQV2;  // parameter block erase
  static const TimingLimit kTWHQV3;  // main block erase

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }  // byte 2w low, 2w + 1 high
  std::string Name() const override { return part_.name; }
  ControlWiring Wiring() const override;
  int AddressBits() const override;

  // Fault knobs.
  void SetStuckBits(uint32_t word, uint16_t mask, uint16_t value) { stuckWord_ = word, stuckMask_ = mask, stuckValue_ = value; }
  void SetNeverReady(bool on) { neverReady_ = on; }
  // n program (erase) operations end with the error bit set; -1 always.
  void SetProgramErrors(int n) { programErrors_ = n; }
  void SetEraseErrors(int n) { eraseErrors_ = n; }
  // Vpp below its lockout: every program and erase ends with bit 3.
  void SetVppLow(bool on) { vppLow_ = on; }
  // A block locked down with WP# low: unlock commands leave it locked.
  void SetLockedDown(int block) { lockedDown_.push_back(block); }
  // The socket is empty: nothing answers, nothing is written.
  void SetAbsent(bool on) { absent_ = on; }
  // A fast part for long tests: every block erase takes this long.
  void SetEraseMicroseconds(double us) { eraseUs_ = us; }

  const Intel16Part& Part() const { return part_; }
  ChipFacts Facts() const override { return {part_.words * 2, 0, true, part_.maker, part_.device}; }
  // Block start words, ascending.
  const std::vector<uint32_t>& Blocks() const { return blocks_; }
  const std::vector<int>& BlockErases() const { return blockErases_; }
  int BlockOf(uint32_t word) const;
  bool Locked(int block) const { return locked_[static_cast<size_t>(block)]; }
  uint16_t Word(uint32_t w) const;
  uint8_t StatusRegister() const { return sr_; }
  int ProgramOperations() const { return programOps_; }

 private:
  using Mode = WsmMode;
  using Pending = WsmPending;
  enum class Busy { None, Program, Erase };

  uint32_t WordAddress(uint32_t reg) const;
  int LaneOf(uint32_t reg) const;  // the EPROM adapter: 0 low, 1 high
  void Reset();
  void Settle(int64_t now);
  void Write(uint32_t word, uint16_t data, int64_t now);
  int Read(uint32_t word) const;
  bool LockedDown(int block) const;

  Intel16Part part_;
  Intel16Adapter adapter_;
  std::vector<uint8_t> mem_;
  std::vector<uint32_t> blocks_;
  std::vector<int> blockErases_;
  std::vector<bool> locked_;
  std::vector<int> lockedDown_;
  WordLanes lanes_;

  bool powered_ = false;
  bool we_ = false;
  int lastControl_ = -1;
  int64_t weFall_ = 0, weRise_ = -1;
  uint32_t weWord_ = 0;

  Mode mode_ = Mode::Array;
  Pending pending_ = Pending::None;
  Busy busy_ = Busy::None;
  int64_t busyUntil_ = 0;
  uint32_t busyWord_ = 0;
  uint16_t busyData_ = 0;
  bool busyFails_ = false;
  uint8_t sr_ = 0x80;

  uint32_t stuckWord_ = 0;
  uint16_t stuckMask_ = 0, stuckValue_ = 0;
  bool neverReady_ = false, vppLow_ = false, absent_ = false;
  int programErrors_ = 0, eraseErrors_ = 0;
  double eraseUs_ = 0;  // 0: the sheet's typical times
  int programOps_ = 0;
};

// The part of that name in the TSOP48 adapter, or the one the EPROM adapter's
// chip name stands for in that adapter (nullptr: no such part).
std::unique_ptr<Intel16Model> MakeIntel16(std::string_view name);
std::unique_ptr<ChipModel> MakeBoot16Chip(std::string_view name);

}  // namespace tilvar::sim
