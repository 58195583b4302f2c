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

// chip holds the chip whole (each byte at its address); want[i] belongs at
// chip address offset + i, for count bytes.
Differences CompareWithChip(const ChipBuffer& chip, const ChipBuffer& want, uint32_t offset, uint32_t count);

// How many buffer bytes a verify covers: the loaded data, within the chip.
uint32_t VerifiedLength(const ChipBuffer& buf);

// Reads the chip once into a scratch copy and compares it with the session's
// buffer, which is left as it was. Empty when the read did not complete.
Differences ReadAndCompare(Session& s);

}  // namespace tilvar
