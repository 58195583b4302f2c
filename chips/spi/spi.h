// SPI EEPROMs 25xxx, M950xx and AT25HP (DeviceType 6): mode 0, /CS on control
// bit 3 set, SI on data bit 0 (cleared = a 1 on the line), SCK on data bit 1,
// SO read on status bit 7.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

void M25C_Click(Session& s, const MenuItem& item);
// The block-protect list and the WPEN box: SpiStatusValue from the controls.
void cb25CxxxBPChange(Session& s);
void SpiRead(Session& s);
void SpiProgram(Session& s);
void SpiVerify(Session& s);
void SpiSendByte(Session& s, uint8_t b);
uint8_t SpiReadByte(Session& s);
uint8_t SpiReadAt(Session& s, uint32_t a);

}  // namespace tilvar
