// UV-erasable EPROMs as their data sheets describe them: erased cells read
// 0xFF; a cell bit goes from 1 to 0 only under the programming voltage, with
// the board driving the data bus (outputs off) and a program pulse on the
// part's program pin; a bit needs a certain accumulated pulse time before it
// sticks, so short pulses have to be repeated; outputs drive the bus only in
// the read or program-verify condition. Nothing but UV light (Erase) sets a
// bit again. Every pulse is measured against the part's timing table.
//
// Board lines seen by the socket (register values): C2 the supply, C0 cleared
// the programming voltage, C1 clear the board's /OE (serial mode, chip may
// drive), C1 set the board drives the bus (/OE high), C3 set asserts the
// active-low strobe line the switches route to /CE, /PGM or /E.
//
// The 16-bit parts sit on the adapter, which presents each word as two bytes
// (address bit 0 picks the lane); the model is therefore a byte array of twice
// the word count, little-endian, which is also the image-file layout.
#pragma once
#include <cstdint>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/chip_model.h"
#include "sim/models/stuck_bits.h"
#include "sim/wiring.h"

namespace tilvar::sim {

// How the part's control pins meet the board lines.
enum class EpromPins {
  // 2716 / 27C16: /OE from the board; /CE/PGM low (C3 set) to read; the
  // program pulse is /CE/PGM HIGH (C3 cleared) at Vpp with /OE high.
  ActiveHighPgm2716,
  // 2764-type: /CE tied active by the switches, /PGM = C3 (set = low), /OE
  // from the board; reads and program-verify with /PGM high.
  SeparatePgm,
  // 27256/27C040-type: /CE/PGM = C3, own Vpp pin, /OE from the board; reads at
  // Vcc need /CE low; program verify at Vpp is /E high with /OE low (the mode
  // table of the ST sheets: /E low with /OE low at Vpp is no mode).
  CePgm,
  // 2732/27C512/27C080/27C322: /OE and Vpp share a pin. At Vpp the pin is
  // above /OE's high level (no outputs); otherwise it follows the board's /OE.
  SharedOeVpp,
  // M87C256: address latch on ASVPP (C0 cleared = Vpp, latch transparent;
  // C0 set = latch closed, holding the address it had), /E = C3, /G from the
  // board; program verify at Vpp with /E high and /G low.
  AddressLatch,
};

// The programming times of a part's data sheet. Every figure is checked at
// each program pulse; breaking one is a violation.
struct EpromTiming {
  TimingLimit tPW;                 // program pulse width
  TimingLimit tAS{"tAS", 2.0};     // address set-up before the pulse
  TimingLimit tDS{"tDS", 2.0};     // data set-up before the pulse
  TimingLimit tOES{"tOES", 2.0};   // /OE high (the board driving) before the pulse
  TimingLimit tVPS{"tVPS", 2.0};   // Vpp set-up before the pulse
  TimingLimit tVCS{"tVCS", 2.0};   // Vcc set-up before the pulse
  TimingLimit tDH{"tDH", 2.0};     // data held after the pulse
  // What a typical cell needs in all (the sheet's nominal pulse): short
  // pulses add up, the cell sticks once their sum reaches this.
  double cellUs = 100;
};

struct EpromPart {
  std::string name;
  uint32_t size = 0;          // bytes (16-bit parts: twice the words)
  EpromPins pins = EpromPins::CePgm;
  EpromTiming timing;
  bool wordWide = false;      // 16-bit part on the adapter
  // The electronic signature the sheet gives (read with A9 at Vid); 0: none.
  uint16_t maker = 0;
  uint16_t device = 0;
};

struct ProgramPulse {
  uint32_t address;
  uint8_t data;
  int64_t start;   // virtual ticks
  int64_t width;   // ticks the program condition held
};

class UvEpromModel : public ChipModel {
 public:
  explicit UvEpromModel(EpromPart part);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return part_.name; }
  int AddressBits() const override { return BitsFor(part_.size); }
  ChipFacts Facts() const override { return {part_.size, 0, part_.maker != 0, part_.maker, part_.device}; }

  const EpromPart& Part() const { return part_; }
  uint8_t At(uint32_t address) const { return mem_[address % part_.size]; }
  void Set(uint32_t address, uint8_t value) { mem_[address % part_.size] = value; }
  // Under the UV lamp: every cell back to 0xFF, partial programming forgotten.
  void Erase();

  // Fault knobs.
  // The cell's bits need n typical pulse times to stick.
  void SetPulsesNeeded(uint32_t address, int n) { need_[address] = cellTicks_ * n; }
  void SetCellNeedTicks(uint32_t address, int64_t ticks) { need_[address] = ticks; }
  // The cell ignores every program pulse.
  void SetNeverPrograms(uint32_t address) { need_[address] = INT64_MAX; }
  // A cell bit that always reads as value.
  void SetStuckBit(uint32_t address, int bit, bool value);

  // Program pulses seen (recorded only while enabled; always counted).
  void RecordPulses(bool on) { record_ = on; }
  const std::vector<ProgramPulse>& Pulses() const { return pulses_; }
  uint64_t PulseCount() const { return pulseCount_; }
  // Ticks a typical cell needs (the sheet's nominal pulse).
  int64_t CellTicks() const { return cellTicks_; }

 protected:
  uint32_t Address(const BoardLines& l) const;
  bool ProgramCondition(const BoardLines& l) const;
  bool OutputsOn(const BoardLines& l) const;

 private:
  void StartPulse(const BoardLines& l, int64_t now);
  void EndPulse(int64_t now);
  void Apply(uint32_t address, uint8_t data, int64_t width);
  int64_t NeedOf(uint32_t address) const;

  EpromPart part_;
  AddressWiring wiring_;
  int64_t cellTicks_;
  std::vector<uint8_t> mem_;
  bool powered_ = false;
  uint32_t latched_ = 0;

  // When each input last changed, for the set-up times.
  int64_t supplyAt_ = 0, vppAt_ = 0, addressAt_ = 0, dataAt_ = 0, busAt_ = 0, pulseEndAt_ = -1;
  BoardLines last_;
  bool pulseOn_ = false;
  bool pulseDisturbed_ = false;
  int64_t pulseStart_ = 0;
  uint32_t pulseAddress_ = 0;
  uint8_t pulseData_ = 0xFF;

  std::unordered_map<uint32_t, int64_t> need_;
  // Per-bit pulse time of cells that have had some but not enough.
  std::unordered_map<uint32_t, std::array<int64_t, 8>> partial_;
  StuckBits stuck_;

  bool record_ = false;
  std::vector<ProgramPulse> pulses_;
  uint64_t pulseCount_ = 0;
};

// The UV EPROM of that name (nullptr: no such part).
std::unique_ptr<ChipModel> MakeUvEpromChip(std::string_view name);
// The same, typed, for tests.
std::unique_ptr<UvEpromModel> MakeUvEprom(std::string_view name);

}  // namespace tilvar::sim
