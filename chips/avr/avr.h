// Classic AT90S AVR microcontrollers (DeviceType 14) in high-voltage parallel
// programming mode: flash words from buffer address 0, the EEPROM at
// EepromAreaOffset, lock and fuse bits.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

void AVR_Click(Session& s, const MenuItem& item);
// A fuse check box (Tag 0..5) clicked: the fuse value and its read-out.
void AvrFuseBox(Session& s, int tag, bool checked);
// The lock-mode radio buttons (Tag 1..3).
inline uint8_t AvrLockData(int mode) { return mode == 3 ? 0xF9 : mode == 2 ? 0xFD : 0xFF; }

void AvrPowerUp(Session& s);
void AvrLoad(Session& s, uint32_t word, uint8_t value);
void AvrWritePulse(Session& s, uint32_t byteSelect);
uint8_t AvrRead(Session& s, uint32_t byteSelect);

void AvrWriteFlashWord(Session& s, uint32_t word, uint8_t low, uint8_t high);
void AvrWriteEepromByte(Session& s, uint32_t address, uint8_t value);
uint16_t AvrReadFlashWord(Session& s, uint32_t word);
uint8_t AvrReadEepromByte(Session& s, uint32_t address);

void AvrReadChip(Session& s);
void AvrVerify(Session& s);
void AvrProgram(Session& s);
void AvrBlankCheck(Session& s);
void AvrErase(Session& s);
void AvrGetId(Session& s);
void AvrLockRun(Session& s);
void AvrFuseRun(Session& s);

}  // namespace tilvar
