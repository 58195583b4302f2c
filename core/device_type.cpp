#include "core/device_type.h"

namespace tilvar {

std::string_view DeviceTypeName(DeviceType t) {
  // No default: a new enumerator without its name is a compiler warning.
  switch (t) {
    case DeviceType::Eprom27C: return "Eprom27C";
    case DeviceType::I2c: return "I2c";
    case DeviceType::I2cTwoByteAddress: return "I2cTwoByteAddress";
    case DeviceType::Flash28F: return "Flash28F";
    case DeviceType::Jedec29F: return "Jedec29F";
    case DeviceType::Eeprom28C: return "Eeprom28C";
    case DeviceType::Spi: return "Spi";
    case DeviceType::EepromPage: return "EepromPage";
    case DeviceType::Microwire: return "Microwire";
    case DeviceType::SectorWrite: return "SectorWrite";
    case DeviceType::Mcs51: return "Mcs51";
    case DeviceType::Mcs51Pin20: return "Mcs51Pin20";
    case DeviceType::Jedec39SF: return "Jedec39SF";
    case DeviceType::Eprom27: return "Eprom27";
    case DeviceType::Avr: return "Avr";
    case DeviceType::WordFlashByteMode: return "WordFlashByteMode";
    case DeviceType::PicOtp14: return "PicOtp14";
    case DeviceType::PicFlash: return "PicFlash";
    case DeviceType::PicOtp12: return "PicOtp12";
    case DeviceType::IntelFlash: return "IntelFlash";
    case DeviceType::Nvram: return "Nvram";
    case DeviceType::Sram: return "Sram";
    case DeviceType::SectorWriteWinbond: return "SectorWriteWinbond";
    case DeviceType::JedecBootBlock: return "JedecBootBlock";
    case DeviceType::EeEprom: return "EeEprom";
    case DeviceType::Sst28SF: return "Sst28SF";
    case DeviceType::Le28F: return "Le28F";
    case DeviceType::JedecMxic: return "JedecMxic";
    case DeviceType::Mcs48: return "Mcs48";
    case DeviceType::Mcs48Rom: return "Mcs48Rom";
    case DeviceType::Mx26C: return "Mx26C";
    case DeviceType::Mx28F: return "Mx28F";
    case DeviceType::Cat64lc: return "Cat64lc";
    case DeviceType::M87C256: return "M87C256";
    case DeviceType::FwhIntel: return "FwhIntel";
    case DeviceType::FwhJedec: return "FwhJedec";
    case DeviceType::Pic18F: return "Pic18F";
    case DeviceType::Sst37VF: return "Sst37VF";
    case DeviceType::Mcs51OwnPanel: return "Mcs51OwnPanel";
    case DeviceType::I2cX24C01: return "I2cX24C01";
    case DeviceType::JedecUnprotectedSt: return "JedecUnprotectedSt";
    case DeviceType::JedecUnprotectedEon: return "JedecUnprotectedEon";
    case DeviceType::JedecUnprotectedOther: return "JedecUnprotectedOther";
    case DeviceType::WordFlashWordMode: return "WordFlashWordMode";
    case DeviceType::Intel16: return "Intel16";
    case DeviceType::Intel16EpromAdapter: return "Intel16EpromAdapter";
  }
  return "";
}

}  // namespace tilvar
