// Byte-wide parallel EEPROMs: the 28C parts written byte by byte with a
// read-back (DeviceType 5) and the AT28C/CAT28C parts written a page at a
// time under software data protection (DeviceType 7).
#pragma once
#include <cstdint>

#include "core/selection.h"
#include "core/session.h"

namespace tilvar {

void M28C_Click(Session& s, const MenuItem& item);
void AT28Cxxx_Click(Session& s, const MenuItem& item);
// The page-size box: item 0..5 = 64 .. 2048 bytes.
void cbSsizeChange(Session& s, int index);

// DeviceType 5: program (byte write with read-back) and erase (every byte
// written with 0xFF).
void EepromByteProgram(Session& s);
void EepromSetFF(Session& s);
// DeviceType 7: the page write.
void At28PageProgram(Session& s);

// One page of the page write: `count` bytes from chip address `start`.
struct EepromPage {
  uint32_t start = 0;
  uint32_t count = 0;
  uint8_t bytes[2048] = {};
};
// The three protection cycles and the page's byte loads, with no pause
// between cycles (the chip's byte-load window); nothing else may run inside.
void At28WritePage(Session& s, const EepromPage& page);
// Reads the page back; true when every byte matched (a mismatching byte is
// read again, five mismatching reads fail the page).
bool At28CheckPage(Session& s, const EepromPage& page);
// After a write: reads the byte at chip address `address` until its bit 7
// shows `value`'s (the chip's DATA polling says the write cycle is over), or
// the longest write cycle of these parts has passed. Returns the last read.
uint8_t EepromWaitReady(Session& s, uint32_t address, uint8_t value);

}  // namespace tilvar
