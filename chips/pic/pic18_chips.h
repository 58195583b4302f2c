// The PIC18FXX2/XX8 records: program memory, data EEPROM and device ID from
// Microchip's PIC18FXX2/XX8 programming guide and the parts' data sheets.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/chip_record.h"

namespace tilvar {

struct Pic18Chip {
  ChipRecord chip;            // size: program memory bytes; page: a panel's write buffer
  uint32_t eepromBytes = 256;  // data EEPROM
  bool ccp2mx = true;          // CONFIG3H (CCP2MX) implemented: the XX2 parts
};

namespace pic18_records {

// DEVID2:DEVID1 with the revision bits (4:0) masked; the ICSP socket of the
// 40-pin parts takes them all.
constexpr ChipRecord Part(std::string_view name, uint32_t bytes, uint16_t deviceId) {
  return {.name = name, .size = bytes, .page = 8, .id = ChipId(0, deviceId, 0xFFE0), .package = 16877,
          .virtualChip = name};
}

}  // namespace pic18_records

inline constexpr Pic18Chip kPic18Chips[] = {
    {pic18_records::Part("PIC18F242", 0x4000, 0x0480)},
    {pic18_records::Part("PIC18F248", 0x4000, 0x0800), 256, false},
    {pic18_records::Part("PIC18F252", 0x8000, 0x0400)},
    {pic18_records::Part("PIC18F258", 0x8000, 0x0840), 256, false},
    {pic18_records::Part("PIC18F442", 0x4000, 0x04A0)},
    {pic18_records::Part("PIC18F448", 0x4000, 0x0820), 256, false},
    {pic18_records::Part("PIC18F452", 0x8000, 0x0420)},
    {pic18_records::Part("PIC18F458", 0x8000, 0x0860), 256, false},
};

// The PIC18F record whose common part is r (nullptr: another family's).
const Pic18Chip* Pic18Record(const ChipRecord* r);

}  // namespace tilvar
