// Byte-wide parallel EEPROMs as their data sheets describe them (28C16 to
// 28C040, X2804/X2808, XLS2816/2864, and the AT28C/CAT28C page parts with
// software data protection).
//
// /WE is the strobe (control bit 3 set asserts it); /CE is tied active; /OE
// is the board's serial mode (outputs on with C1 clear), and /OE low inhibits
// a write. The address is latched on the falling edge of /WE, the data on its
// rising edge. A write loads the page buffer; the self-timed write cycle
// starts when no further byte comes within tBLC (at once on parts without a
// page buffer) and lasts tWC. During the cycle every read is a DATA polling
// read: I/O7 the complement of the last byte loaded, I/O6 toggling. A write
// during the cycle is ignored and breaks the sheet's rule. Bytes of a page not
// loaded keep their data.
//
// Software data protection (AT28C): AA to 5555, 55 to 2AAA, A0 to 5555,
// decoded on A0-A14, switch it on and open a page load; with protection on,
// a write not preceded by the sequence is ignored. The state is non-volatile.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/stuck_bits.h"
#include "sim/wiring.h"

namespace tilvar::sim {

struct EepromTiming {
  TimingLimit tWP{"tWP", 0.1};      // /WE pulse width
  TimingLimit tWPH{"tWPH", 0.05};   // /WE high between loads
  TimingLimit tBLC{"tBLC", 0, 150}; // byte load cycle: the page window
  TimingLimit tWC{"tWC", 0, 10000}; // write cycle (the model takes all of it)
};

struct EepromPart {
  std::string name;
  uint32_t size = 0x2000;
  uint32_t pageSize = 1;          // 1: no page buffer, each write starts a cycle
  bool softwareProtection = false;
  EepromTiming timing;
  AddressWiring wiring = AddressWiring::Identity(13);
};

class Eeprom28Model : public ChipModel {
 public:
  explicit Eeprom28Model(EepromPart part);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return part_.name; }
  int AddressBits() const override { return part_.wiring.RegisterBits(BitsFor(part_.size)); }
  // No electronic ID: the AT28C signature needs 12 V on A9, which the board
  // does not give.
  ChipFacts Facts() const override { return {part_.size, part_.pageSize > 1 ? part_.pageSize : 0}; }

  const EepromPart& Part() const { return part_; }

  // Fault knobs.
  void SetStuckBits(uint32_t address, uint8_t mask, uint8_t value) { stuck_.Set(address, mask, value); }
  // The cell takes its data only on the n-th write cycle that includes it.
  void SetWritesNeeded(uint32_t address, int n) { need_[address] = n; }
  void SetNeverPrograms(uint32_t address) { need_[address] = -1; }
  void SetCycleNeverEnds(bool on) { neverEnds_ = on; }
  void SetProtected(bool on) { protected_ = on; }
  bool Protected() const { return protected_; }

  // What the chip saw: write cycles started and the bytes each one loaded.
  int Cycles() const { return cycles_; }
  const std::vector<uint32_t>& CycleSizes() const { return cycleSizes_; }
  const std::vector<int64_t>& CycleStarts() const { return cycleStarts_; }
  int IgnoredWrites() const { return ignored_; }

 private:
  uint32_t Address(const BoardLines& l) const { return part_.wiring.Map(l.address) % part_.size; }
  void Settle(int64_t now);
  void StartCycle(int64_t at);
  void Commit();
  void Write(uint32_t a, uint8_t d, int64_t now);
  void Load(uint32_t a, uint8_t d, int64_t now);
  uint8_t ArrayRead(uint32_t a) const;

  EepromPart part_;
  int64_t cycleTicks_;
  int64_t windowTicks_;
  std::vector<uint8_t> mem_;
  bool powered_ = false;
  bool we_ = false;
  int64_t weFall_ = 0;
  int64_t weRise_ = -1;
  uint32_t weAddress_ = 0;

  // Page buffer.
  bool loading_ = false;
  uint32_t page_ = 0;
  int64_t lastLoad_ = 0;
  std::vector<std::pair<uint32_t, uint8_t>> loads_;
  // Write cycle.
  bool busy_ = false;
  int64_t busyUntil_ = 0;
  uint8_t lastData_ = 0xFF;
  bool toggle_ = false;
  // Software data protection.
  bool protected_ = false;
  int step_ = 0;

  StuckBits stuck_;
  std::unordered_map<uint32_t, int> need_;
  bool neverEnds_ = false;
  int cycles_ = 0;
  std::vector<uint32_t> cycleSizes_;
  std::vector<int64_t> cycleStarts_;
  int ignored_ = 0;
};

// The parallel EEPROM of that name (nullptr: no such part).
std::unique_ptr<Eeprom28Model> MakeEeprom28(std::string_view name);

}  // namespace tilvar::sim
