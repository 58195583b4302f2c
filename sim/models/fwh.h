// Firmware Hub and LPC flash (82802AB/AC, AT49LW040/080, SST49LF0x0, W49V002,
// W39V040) in the parallel programming mode their data sheets describe, on the
// board's hub adapter:
// - the chip's address pins A0-A10 come from address-register bits 0-10; the
//   row (A0-A10) is latched when R/C# falls and the column (A11 up) when it
//   rises;
// - R/C# is control bit 2, which also feeds Vcc through an RC network: the
//   chip rides out the short lows of an address cycle and is reset only when
//   the line stays low longer than the network holds;
// - IC (with RST#) comes from control bit 0: the parallel interface works only
//   while the bit is cleared, and leaving it resets the command state;
// - WE# is the strobe (control bit 3 set), the board's serial mode is OE# low.
// The 82802 and AT49LW parts take the Intel command set (0xFF, 0x90, 0x70,
// 0x50, 0x40/0x10 program, 0x20/0xD0 block erase; status bits 7 ready, 5
// erase error, 4 program error, 3 Vpp low, 1 block locked); the SST and
// Winbond parts the JEDEC one on A0-A14 (AA/55/A0 program with DQ7/DQ6, 80
// erase with 10 chip, 30 sector, 50 block; 90 ID; F0 exit). Addresses at or
// past the array's end (the 3 Mbit parts) reach no cell: no size mask.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/stuck_bits.h"

namespace tilvar::sim {

struct FwhPart {
  std::string name = "SST49LF040";
  uint32_t size = 0x80000;
  uint8_t maker = 0xBF, device = 0x51;
  bool intel = false;          // the Intel command set (else the JEDEC one)
  uint32_t blockSize = 0x10000;
  uint32_t sectorSize = 0x1000;  // JEDEC sector erase
};

class FwhModel final : public ChipModel {
 public:
  explicit FwhModel(FwhPart part);

  // Parallel-programming-mode times of the data sheets (SST49LF040 names; the
  // 82802AB's A/A Mux interface gives the same minimums).
  static const TimingLimit kTRST;   // RST# (IC) high to row address set-up
  static const TimingLimit kTAS;    // R/C# address set-up
  static const TimingLimit kTAH;    // R/C# address hold
  static const TimingLimit kTCWH;   // R/C# high to WE# high
  static const TimingLimit kTWP;    // WE# pulse width
  static const TimingLimit kTWPH;   // WE# high between pulses
  static const TimingLimit kTDS;    // data set-up before WE# rises
  static const TimingLimit kTBP;    // JEDEC byte program (worst case: the busy time)
  static const TimingLimit kTSE;    // JEDEC sector / block erase
  static const TimingLimit kTSCE;   // JEDEC chip erase
  static const TimingLimit kTWHQV1; // Intel byte program
  static const TimingLimit kTWHQV2; // Intel block erase (typical)
  // The adapter's RC network: how long Vcc holds with control bit 2 low.
  static constexpr double kSupplyHoldUs = 2000;

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return part_.name; }
  ControlWiring Wiring() const override;
  int AddressBits() const override { return 11; }

  // Fault knobs.
  void SetAbsent(bool on) { absent_ = on; }                 // empty socket
  void SetStuckBits(uint32_t address, uint8_t mask, uint8_t value) { stuck_.Set(address, mask, value); }
  void SetNeverReady(bool on) { neverReady_ = on; }         // a program or erase never ends
  // n program (erase) operations end with the status error bit set; -1 always.
  void SetProgramErrors(int n) { programErrors_ = n; }
  void SetEraseErrors(int n) { eraseErrors_ = n; }
  void SetVppLow(bool on) { vppLow_ = on; }                 // Intel: Vpp below its lockout
  // The block holding address refuses program and erase (WP#/TBL# low).
  void LockBlockAt(uint32_t address) { locked_.push_back(address / part_.blockSize); }
  // A quick part: block erases take this long.
  void SetEraseMicroseconds(double us) { eraseUs_ = us; }

  const FwhPart& Part() const { return part_; }
  ChipFacts Facts() const override { return {part_.size, 0, true, part_.maker, part_.device}; }
  // Erases of each block, in address order (a chip erase counts for each).
  const std::vector<int>& BlockErases() const { return blockErases_; }
  int ChipErases() const { return chipErases_; }
  // The addresses the chip latched for its write cycles, with the data.
  struct WriteCycle {
    uint32_t address;
    uint8_t data;
  };
  const std::vector<WriteCycle>& Writes() const { return writes_; }
  void RecordWrites(bool on) { recordWrites_ = on; }
  // The last address latched from a row and column.
  uint32_t LatchedAddress() const { return address_; }
  // Times the chip lost its supply (the RC network ran dry) in the middle of
  // a run, its parallel mode still selected.
  int SupplyLosses() const { return supplyLosses_; }

 private:
  enum class Mode { Array, Id, Status };
  enum class Busy { None, Program, Erase };
  enum class Step { Idle, Aa, Aa55, Program, Erase, EraseAa, EraseAa55, IntelProgram, IntelErase };

  bool Held(int64_t now) const;
  void TrackPins(uint32_t pins, int64_t now);
  // Below a limit's minimum (the check itself then names the event).
  static bool Short(const TimingLimit& limit, int64_t ticks) { return TicksToMicroseconds(ticks) < limit.minUs; }
  void Drop(int64_t now);
  void ResetState();
  void Settle(int64_t now);
  void Write(uint32_t address, uint8_t data, int64_t now);
  void WriteIntel(uint32_t address, uint8_t data, int64_t now);
  void WriteJedec(uint32_t address, uint8_t data, int64_t now);
  void StartBusy(Busy kind, uint32_t address, uint32_t length, uint8_t data, double us, int64_t now);
  bool Locked(uint32_t address) const;
  int ReadCell(uint32_t address) const;

  FwhPart part_;
  std::vector<uint8_t> mem_;
  uint32_t columnMask_;
  int64_t holdTicks_;
  StuckBits stuck_;
  std::vector<uint32_t> locked_;
  std::vector<int> blockErases_;
  int chipErases_ = 0;
  std::vector<WriteCycle> writes_;

  // Supply through the RC network.
  bool powered_ = false;
  int64_t lowSince_ = -1;   // control bit 2 low since (-1: high)
  int supplyLosses_ = 0;
  // Pins.
  bool ic_ = false;
  int64_t icAt_ = -1;
  bool rc_ = false;
  int64_t rcEdge_ = -1;
  uint32_t pins_ = 0;
  int64_t pinsAt_ = -1;
  bool rowCheckedAfterReset_ = false;
  uint32_t row_ = 0;
  uint32_t address_ = 0;
  int64_t columnAt_ = -1;
  bool we_ = false;
  int64_t weFall_ = -1, weRise_ = -1;
  uint8_t data_ = 0;
  int64_t dataAt_ = -1;
  bool busDriven_ = false;
  int lastControl_ = -1;
  bool recordWrites_ = false;
  bool toggle_ = false;

  // Command state.
  Mode mode_ = Mode::Array;
  Step step_ = Step::Idle;
  Busy busy_ = Busy::None;
  int64_t busyUntil_ = 0;
  uint32_t busyStart_ = 0, busyLength_ = 0;
  uint8_t busyData_ = 0xFF;
  bool busyFails_ = false;
  uint8_t sr_ = 0x80;

  bool absent_ = false;
  bool neverReady_ = false;
  bool vppLow_ = false;
  int programErrors_ = 0, eraseErrors_ = 0;
  double eraseUs_;
};

// The part of that name (nullptr: no firmware-hub part has it).
std::unique_ptr<ChipModel> MakeFwhChip(std::string_view name);

}  // namespace tilvar::sim
