// The PIC chip record: the common facts and what only these chips have.
#pragma once
#include "core/chip_record.h"
#include "core/device_type.h"
#include "i18n/tr.h"

namespace tilvar {

struct PicChip {
  ChipRecord chip;                 // size: program words; tWC: an OTP part's programming pulse
  DeviceType type = DeviceType::PicFlash;
  Micros programCycle = {};        // flash parts: the wait for one program cycle (µs)
  uint32_t eepromBytes = 0;        // data EEPROM
  int configRow = 0;               // PicTypeIndex: the configuration table's row, the erase and program algorithm
  int namePage = 0;                // PicNamePage: the option names
  uint16_t configMask = 0x3FFF;    // implemented configuration bits
  uint16_t blankSum = 0;           // the blank check's sum of an erased part
  uint16_t sumAddend = 0;          // added to that sum
  bool osccalKept = false;         // 12-bit parts: the last word is the factory calibration
  bool osccalPastSize = false;     // the calibration word lies past the words the runs cover (12C67x)
  uint8_t boxes = 0x03;            // editor boxes shown: bit k-1 for slot k (WatchDog .. Debugger)
  const char* mclreCaption = "MCLRE/RA5";
  const char* wrtCaption = "WRT";
  const char* brownOutLabel = "";  // the brown-out list shown under this label ("" hidden)
  const char* codeProtectLabel = TN("     Blokada");
};

// The PIC record whose common part is r (nullptr: another family's).
const PicChip* PicRecord(const ChipRecord* r);

}  // namespace tilvar
