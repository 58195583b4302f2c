// The parallel EEPROM and RAM chip record: the common facts and the address
// wiring only these parts have.
#pragma once
#include "core/chip_record.h"

namespace tilvar {

struct EepromRamChip {
  ChipRecord chip;
  bool addressSwap = false;  // A14 at the socket's A15 (A15 at its pin 31): RemapAddress
  bool pin28Mode = false;    // SRAM: CS2 on the 28-pin socket's pin 26 (register bit 13) held high
  bool pin30Mode = false;    // SRAM: CS2 on the 32-pin socket's pin 30 (register bit 17) held high
};

// The record whose common part is r (nullptr: another family's).
const EepromRamChip* EepromRamRecord(const ChipRecord* r);

}  // namespace tilvar
