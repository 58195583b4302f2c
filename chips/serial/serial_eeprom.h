// Bit-banged serial EEPROMs beside the I2C ones: SPI 25xxx/M950xx
// (DeviceType 6), Microwire 93Cxx/AT59Cxx/CAT35Cxx (8) and the CAT64LC10/20/40
// (32). The host makes every clock edge on data bit 1, sends on data bit 0
// (register bit cleared = a 1 on the line) and reads the chip's output on
// status bit 7 (register bit cleared = a 1); control bit 3 is chip select.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

// ---- SPI (DeviceType 6)
void M25C_Click(Session& s, const MenuItem& item);
// The block-protect list and the WPEN box: SpiStatusValue from the controls.
void cb25CxxxBPChange(Session& s);
void SpiRead(Session& s);
void SpiProgram(Session& s);
void SpiVerify(Session& s);
void SpiClockBit(Session& s, int v);
void SpiSendByte(Session& s, uint8_t b);
int SpiReadBit(Session& s);
uint8_t SpiReadByte(Session& s);
uint8_t SpiReadAt(Session& s, uint32_t a);

// ---- Microwire (DeviceType 8)
void M93C_Click(Session& s, const MenuItem& item);
// The instruction table moved by n address bits (n < 0: fewer).
void AdjustMicrowireCommands(MicrowireCommandSet& c, int n);
void MwRead(Session& s);
void MwProgram(Session& s);
void MwVerify(Session& s);
void MwErase(Session& s);
void MwClockBit(Session& s, int v);
void MwSendBits(Session& s, uint32_t x);
void MwSendByte(Session& s, uint8_t b);
int MwReadBit(Session& s);
uint8_t MwReadByte(Session& s);
// ERASE of word 0 and the wait for its end; false when the chip never became ready.
bool MwEraseFirst(Session& s);

// ---- CAT64LC (DeviceType 32)
void CAT64LC10_Click(Session& s, const MenuItem& item);
void Cat64lcRead(Session& s);
void Cat64lcProgram(Session& s);
void Cat64lcVerify(Session& s);
void Cat64lcSendBit(Session& s, int b);
int Cat64lcReceiveBit(Session& s);
void Cat64lcSendFrame(Session& s, uint32_t frame, int bits);
uint16_t Cat64lcReadWord(Session& s, uint32_t w);
void Cat64lcWriteWord(Session& s, uint32_t w, uint16_t v);

}  // namespace tilvar
