// The algorithm family of the selected chip. The numbers are the codes the
// settings store ("Epr_eep") and the dispatch table is keyed by; a stored
// number no enumerator names (38, 41, 48 and above) selects nothing.
#pragma once
#include <cstdint>
#include <string_view>

namespace tilvar {

enum class DeviceType : int32_t {
  Eprom27C = 0,             // UV EPROM, CMOS 27Cxxx and the 16-bit 27C1024..27C322
  I2c = 1,                  // I2C EEPROM, one address byte (A8-A10 in the device byte)
  I2cTwoByteAddress = 2,    // I2C EEPROM, two address bytes
  Flash28F = 3,             // 12 V flash 28F, Am28FxxxA
  Jedec29F = 4,             // JEDEC 5 V flash 29Fxxx, SST29VF
  Eeprom28C = 5,            // parallel EEPROM, byte write
  Spi = 6,                  // SPI EEPROM 25xxx, M950xx
  EepromPage = 7,           // parallel EEPROM AT28C, page write
  Microwire = 8,            // Microwire EEPROM 93Cxx
  SectorWrite = 9,          // sector-write flash AT29C
  Mcs51 = 10,               // MCS-51, 40 pins
  Mcs51Pin20 = 11,          // AT89Cx051, 20 pins
  Jedec39SF = 12,           // JEDEC flash with the second ID form: 39SF/49F, SST39
  Eprom27 = 13,             // UV EPROM, NMOS 27xxx
  Avr = 14,                 // AVR, high-voltage parallel
  WordFlashByteMode = 15,   // 8/16-bit flash 29Fx00 in byte mode
  PicOtp14 = 16,            // PIC OTP, 14-bit core
  PicFlash = 17,            // PIC flash
  PicOtp12 = 18,            // PIC OTP, 12-bit core
  IntelFlash = 19,          // Intel boot-block flash 28F00x/28Fx00 in byte mode
  Nvram = 20,               // DS12xx / TimeKeeper NVRAM
  Sram = 21,                // SRAM test
  SectorWriteWinbond = 22,  // sector-write flash W29C/W29EE
  JedecBootBlock = 23,      // 29F00x/49F00x boot block with RESET/Vpp
  EeEprom = 24,             // electrically erasable EPROM W27x, SST27SF
  Sst28SF = 25,             // SST28SF040
  Le28F = 26,               // LE28F4001
  JedecMxic = 27,           // MXIC 29F with sector protection
  Mcs48 = 28,               // MCS-48/41 EPROM and OTP
  Mcs48Rom = 29,            // MCS-48/41 ROM
  Mx26C = 30,               // MTP MX26C
  Mx28F = 31,               // MX28F
  Cat64lc = 32,             // CAT64LC
  M87C256 = 33,             // M87C256, address latch
  FwhIntel = 34,            // firmware hub, Intel command set
  FwhJedec = 35,            // firmware hub / LPC, JEDEC command set
  Pic18F = 36,              // PIC18F
  Sst37VF = 37,             // SST37VF
  Mcs51OwnPanel = 39,       // AT89C51 on its own panel
  I2cX24C01 = 40,           // X24C01: no device byte
  JedecUnprotectedSt = 42,  // ST 29F0x0 without protection
  JedecUnprotectedEon = 43, // EON 29F0x0 without protection
  JedecUnprotectedOther = 44,  // a stored code of that group
  WordFlashWordMode = 45,   // word-wide flash on the 16-bit adapter
  Intel16 = 46,             // Intel 16-bit boot-block flash B3/C3
  Intel16EpromAdapter = 47, // 28F800C3 on the 16-bit EPROM adapter
};

constexpr int32_t Code(DeviceType t) { return static_cast<int32_t>(t); }
constexpr DeviceType DeviceTypeFromCode(int32_t code) { return static_cast<DeviceType>(code); }

// The enumerator's name ("Spi"), "" for a code no enumerator names.
std::string_view DeviceTypeName(DeviceType t);

}  // namespace tilvar
