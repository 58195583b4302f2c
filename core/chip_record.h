// A chip's facts as one typed record: what the selection copies into the
// session and what the routines read, instead of numbers keyed by the menu
// item's Tag. Each family keeps its records in one data file, its own fields
// beside this common part; the device menu's leaves point at them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tilvar {

// Time, each unit its own type: a count of ticks (8.381e-7 s, the unit
// DelayTicks takes) never passes for microseconds, nor those for milliseconds.
template <class Unit>
struct Duration {
  int32_t count = 0;
  constexpr bool operator==(const Duration&) const = default;
};
struct TickUnit {};
struct MicrosecondUnit {};
struct MillisecondUnit {};
using Ticks = Duration<TickUnit>;
using Micros = Duration<MicrosecondUnit>;
using Millis = Duration<MillisecondUnit>;

constexpr Ticks operator""_ticks(unsigned long long n) { return {static_cast<int32_t>(n)}; }
constexpr Micros operator""_us(unsigned long long n) { return {static_cast<int32_t>(n)}; }
constexpr Millis operator""_ms(unsigned long long n) { return {static_cast<int32_t>(n)}; }

// How the chip's cells sit in the buffer.
enum class CellLayout : uint8_t {
  Bytes,        // a byte a cell
  Words16,      // 16-bit words, low byte first
  Words16HighFirst,  // 16-bit words, high byte first (the order a serial chip sends them)
  PicWords14,   // 14-bit PIC program words, a 16-bit word each
  PicWords12,   // 12-bit PIC program words, a 16-bit word each
};

// The electronic ID the chip answers with: a maker code and a device code
// (two bytes, or the second and third signature byte of a microcontroller:
// (second << 8) | third), compared under deviceMask (a PIC's revision bits
// are not the chip's).
struct ChipId {
  bool present = false;
  uint16_t maker = 0;
  uint16_t device = 0;
  uint16_t deviceMask = 0xFFFF;

  constexpr ChipId() = default;
  constexpr ChipId(uint16_t makerCode, uint16_t deviceCode, uint16_t mask = 0xFFFF)
      : present(true), maker(makerCode), device(deviceCode), deviceMask(mask) {}
  constexpr bool Matches(uint16_t makerCode, uint16_t deviceCode) const {
    return present && makerCode == maker && (deviceCode & deviceMask) == (device & deviceMask);
  }
  constexpr bool operator==(const ChipId&) const = default;
};

struct ChipRecord {
  std::string_view name;        // the chip as its maker names it
  uint32_t size = 0;            // cells: bytes, or words for the word layouts
  CellLayout cells = CellLayout::Bytes;
  uint32_t page = 0;            // bytes written at once (page or sector); 0: one at a time
  uint8_t addressBytes = 0;     // serial parts: address bytes after the command
  uint8_t addressBits = 0;      // address bits or lines the chip decodes; 0: as its size needs
  Ticks programPulse = {};      // tWP as the selection sets it
  Ticks writeCycle = {};        // tWC as the selection sets it
  ChipId id = {};
  int32_t package = 0;          // the socket picture (ChipPackage)
  int32_t dipPattern = 0;       // the switch pattern
  const char* adapter = "";     // the adapter hint shown with the picture
  const char* notice = "";      // a box the selection shows (Polish, through T)
  std::string_view virtualChip; // the virtual board's model of this chip ("" none)

  // Bytes the chip fills in the buffer.
  constexpr uint32_t Bytes() const { return cells == CellLayout::Bytes ? size : 2 * size; }
};

// The family record whose common part is r, from the family's table (r
// points into it); nullptr when r is another family's or none.
template <class Record, size_t N>
constexpr const Record* RecordIn(const Record (&table)[N], const ChipRecord* r) {
  for (const Record& x : table)
    if (&x.chip == r) return &x;
  return nullptr;
}

}  // namespace tilvar
