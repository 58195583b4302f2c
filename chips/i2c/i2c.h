// Two-wire serial EEPROMs: 24C01A..24C16, 85Cx2 and SDE2526 (DeviceType 1:
// block bits in the device byte), 24C32..24C512 (2: two address bytes, page
// writes), X24C01 / AT24C01 (40: no device byte). The host drives SDA (data
// bit 0) and SCL (data bit 1) itself and reads SDA back on status bit 7.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

void M24C_Click(Session& s, const MenuItem& item);
// The pin-7 (write protect) radio buttons of the group " Ustawienia 24Cxxx ".
void rbPin7HighClick(Session& s);
void rbPin7LowClick(Session& s);

// Dispatcher routines for DeviceType 1, 2 and 40.
void I2cRead(Session& s);
void I2cProgram(Session& s);
void I2cVerify(Session& s);

// Bus primitives. SlowAck (the I2C option flag, set for the SDE2526) slows
// the acknowledge phases.
void I2cStart(Session& s);
void I2cStop(Session& s);
void I2cSendByte(Session& s, uint8_t b);
int I2cGetAck(Session& s);   // 0 acknowledged, 1 not
uint8_t I2cReadByte(Session& s);
void I2cSendAckBit(Session& s, int v);
bool I2cSendChecked(Session& s, uint8_t b);
bool I2cSelectWrite(Session& s);
bool I2cSelectRead(Session& s);

}  // namespace tilvar
