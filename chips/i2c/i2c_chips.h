// The I2C EEPROM chip record: the common facts and what only these chips have.
#pragma once
#include "core/chip_record.h"
#include "core/device_type.h"

namespace tilvar {

struct I2cChip {
  ChipRecord chip;
  // How the chip is addressed: block bits in the device byte (I2c), two
  // word-address bytes (I2cTwoByteAddress) or no device byte (I2cX24C01).
  DeviceType type = DeviceType::I2c;
  bool slowAck = false;  // answers on SDA only some 20 us after SCL falls
};

// The I2C record whose common part is r (nullptr: another family's).
const I2cChip* I2cRecord(const ChipRecord* r);

}  // namespace tilvar
