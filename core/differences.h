// The chip's bytes against the buffer, byte by byte: what a failed verify
// shows the user (the command line's list, the window's dock and map).
#pragma once
#include <cstdint>
#include <vector>

#include "buffer/chip_buffer.h"

namespace tilvar {

struct Session;

struct ByteDifference {
  uint32_t address;  // on the chip
  uint8_t chip, buffer;
};

struct Differences {
  std::vector<ByteDifference> bytes;
  uint32_t ranges = 0;  // runs of neighbouring differing addresses
};

// count bytes of the buffer from index first, which belong at chip address
// (as a read of the whole chip lays it out) chip.
struct CompareRange {
  uint32_t first, chip, count;
};

// chip holds the chip whole (each byte at its address); want the loaded
// data, compared range by range.
Differences CompareWithChip(const ChipBuffer& chip, const ChipBuffer& want, const std::vector<CompareRange>& ranges);

// How many buffer bytes a verify covers: the loaded data, within the chip.
uint32_t VerifiedLength(const ChipBuffer& buf);
// What a verify covers: the loaded data from the offset (a text file's
// records only, not the gaps between them), at most length bytes of it when
// length is not 0, and the EEPROM area as far as the buffer holds it.
std::vector<CompareRange> VerifiedRanges(const Session& s, uint32_t length = 0);

// For its lifetime, a read of the session's chip reads only the chip bytes
// the ranges compare in its first memory (a further memory, such as an AVR's
// EEPROM, is read as before): a verify of a small file reads a small part.
class ReadOnly {
 public:
  ReadOnly(Session& s, const std::vector<CompareRange>& ranges);
  ReadOnly(Session& s, uint32_t first, uint32_t end);
  ~ReadOnly();
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

 private:
  Session& s_;
};

// Reads the chip once into a scratch copy and compares it with the session's
// buffer, which is left as it was. Empty when the read did not complete.
Differences ReadAndCompare(Session& s);

}  // namespace tilvar
