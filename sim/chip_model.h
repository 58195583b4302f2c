// What a chip in the virtual socket implements. The board calls Lines() after
// every register write with what its outputs now are, asks Bus() when it loads
// the read-back register in serial mode, and SerialOut() when status bit 7 is
// read. Models follow the chip's data sheet, not our routines.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "hw/clock.h"

namespace tilvar::sim {

class Board;

// The board's outputs, as register values (not connector levels).
struct BoardLines {
  uint8_t data = 0x04;    // data register (idle: read-back control high)
  uint8_t control = 0x09; // control register (idle: C0 and C3 set, no supply)
  uint32_t address = 0;   // 24-bit address shift register

  bool busMode() const { return control & 0x02; }       // C1 set: data register drives the chip bus
  bool supply() const { return control & 0x04; }        // C2
  bool aux() const { return !(control & 0x01); }        // C0 cleared: Vpp / Vpe / 12 V / latch
  bool strobe() const { return control & 0x08; }        // C3 set: the active-low strobe asserted
  bool d0() const { return data & 0x01; }
  bool d1() const { return data & 0x02; }
};

// What control bits 0, 2 and 3 are for a family: the switches and adapters
// route them to different pins, so the board's safety rules ask the chip.
enum class LineRole : uint8_t {
  None,        // not connected to this chip
  Supply,      // the chip's Vcc (set = on)
  Vpp,         // programming voltage (cleared = on)
  Reset12V,    // 12 V on a RESET/Vpp pin (cleared = on)
  Strobe,      // /CE, /PGM or /WE pulse (set = asserted)
  ChipSelect,  // a select line held for a whole transfer
  Clock,       // a clock or latch line
  RowColumn,   // the firmware hub's R/C strobe, which also feeds its Vcc through an RC network (set = on)
};

struct ControlWiring {
  LineRole c0 = LineRole::Vpp;
  LineRole c2 = LineRole::Supply;
  LineRole c3 = LineRole::Strobe;

  bool SupplyOn(const BoardLines& l) const {
    return ((c2 == LineRole::Supply || c2 == LineRole::RowColumn) && l.supply()) || (c0 == LineRole::Supply && !l.aux()) ||
           (c3 == LineRole::Supply && l.strobe());
  }
  // A high voltage (Vpp, 12 V on RESET) is on one of the chip's pins.
  bool HighVoltageOn(const BoardLines& l) const {
    return (c0 == LineRole::Vpp || c0 == LineRole::Reset12V) && l.aux();
  }
};

// One data-sheet time under the sheet's own parameter name: a minimum, a
// maximum, or both, in microseconds (0 = none).
struct TimingLimit {
  const char* name;
  double minUs = 0;
  double maxUs = 0;
};

inline double TicksToMicroseconds(int64_t ticks) { return static_cast<double>(ticks) * hw::kTickSeconds * 1e6; }
// The whole ticks that last at least us microseconds.
inline int64_t MicrosecondsToTicks(double us) {
  const double ticks = us / (hw::kTickSeconds * 1e6);
  const int64_t whole = static_cast<int64_t>(ticks);
  return whole < ticks ? whole + 1 : whole;
}

// What the chip's own data sheet says of it, as the model keeps it: the
// self-check holds the host's chip record against these.
struct ChipFacts {
  uint32_t bytes = 0;     // the main array
  uint32_t page = 0;      // bytes written at once; 0: one at a time
  bool hasId = false;     // answers an electronic ID
  uint16_t maker = 0;     // as the chip answers (a PIC: 0)
  uint16_t device = 0;    // device code, or signature bytes 2 and 3, or a PIC's ID word
};

class ChipModel {
 public:
  virtual ~ChipModel() = default;

  // Supply edges, as the wiring profile's supply line sees them; dropping the
  // supply should reset volatile state. The lines are those after the edge.
  virtual void PowerOn(const BoardLines& /*lines*/, int64_t /*now*/) {}
  virtual void PowerOff(const BoardLines& /*lines*/, int64_t /*now*/) {}
  // After every write to the data or control register (any supply state).
  virtual void Lines(const BoardLines& lines, int64_t now) = 0;
  // The byte the chip drives on its data bus in serial mode, or -1 when its
  // outputs are off.
  virtual int Bus(const BoardLines& /*lines*/, int64_t /*now*/) { return -1; }
  // The level of the chip's serial data output, or nothing when it has none
  // (the board then loops back the inverse of data bit 0).
  virtual std::optional<bool> SerialOut(const BoardLines& /*lines*/, int64_t /*now*/) { return std::nullopt; }
  // The non-volatile array (for image files and for tests); empty when none.
  virtual std::span<uint8_t> Contents() { return {}; }
  virtual std::string Name() const = 0;
  // The chip's data-sheet facts (size, page, ID).
  virtual ChipFacts Facts() const { return {}; }
  // How this chip's adapter uses control bits 0, 2 and 3.
  virtual ControlWiring Wiring() const { return {}; }
  // Address-register bits the chip decodes: a stray clock of the register
  // matters when the chip is accessed before that many bits are shifted again.
  // 0 for chips that do not use the register.
  virtual int AddressBits() const { return 24; }

  void AttachTo(Board* board) { board_ = board; }

 protected:
  // Report a rule broken (a write while busy, 12 V on a pin without it, ...).
  void Violation(const std::string& what);
  // Note something worth knowing that is not a fault.
  void Note(const std::string& what);
  // A measured time against a data-sheet limit; a violation (naming the
  // event) when it is outside. True when within.
  bool CheckTime(const TimingLimit& limit, int64_t ticks, const char* event);
  Board* board_ = nullptr;
};

// Bits needed to number `size` locations (0x60000 needs 19).
inline int BitsFor(uint32_t size) {
  int n = 0;
  while (n < 32 && (size > 0 ? (size - 1) >> n : 0) != 0) ++n;
  return n;
}

}  // namespace tilvar::sim
