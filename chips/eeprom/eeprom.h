// Byte-wide parallel EEPROMs: the 28C parts written byte by byte with a
// read-back (DeviceType 5) and the AT28C/CAT28C parts written a page at a
// time under software data protection (DeviceType 7).
#pragma once
#include <cstdint>

#include "chips/eeprom/eeprom_chips.h"

#include "core/selection.h"
#include "core/session.h"

namespace tilvar {

// The selection of a leaf of the family's handlers: the frame, the values of
// the leaf's record and its DeviceType; then() adds what the handler sets
// beside them.
void SelectEepromRam(Session& s, const MenuItem& item, DeviceType type,
                     void (*then)(Session&, const EepromRamChip&) = nullptr);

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

// After a write: reads the byte at chip address `address` until its bit 7
// shows `value`'s (the chip's DATA polling says the write cycle is over), or
// the longest write cycle of these parts has passed. Returns the last read.
uint8_t EepromWaitReady(Session& s, uint32_t address, uint8_t value);

}  // namespace tilvar
