// The PIC family's state between runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/chip_record.h"
#include "core/session.h"

namespace tilvar {

// Data EEPROM byte j lies in buffer word kPicDataEepromWord + j (byte 0x4200 + 2j).
inline constexpr uint32_t kPicDataEepromWord = 0x2100;

// PIC: the configuration word and the layout of the word area.
struct PicState {
  uint32_t PicProgramSize = 0;      // words of program memory
  uint16_t PicConfigWord = 0x3FFF;
  uint32_t PicIdAddress = 0x2000;
  uint32_t PicIdWordCount = 4;
  uint32_t PicConfigAddress = 0x2007;
  uint32_t PicUsedWords = 0;
  uint32_t PicDataEepromSize = 0;
  bool Pic12BitCore = false;
  uint16_t PicIdValue = 0;  // the four ID nibbles, most significant first
  uint16_t PicConfigMask = 0x3FFF;   // implemented configuration bits
  uint16_t PicWordMask = 0x3FFF;
  uint16_t PicBlankSum = 0;          // checksum of a blank part
  uint16_t PicSumAddend = 0;         // added to the blank-check sum
  int PicTypeIndex = 0;              // row of the configuration table; erase and program algorithm
  int PicNamePage = 0;               // page of the option names
  bool PicOsccalKept = false;        // 12-bit parts: the last word is the factory calibration
  // The first word of the last load wider than its memory (before the load
  // masked it): word address and value; none after a read or a fill.
  bool WideWordLoaded = false;
  uint32_t WideWordAddress = 0;
  uint16_t WideWordValue = 0;
  Micros PicProgramCycle = {};       // flash parts: the wait for one program cycle
  Ticks PicOtpPulse = {};            // OTP parts: one programming pulse
  // The configuration editor " Ustawienia PIC ": three option lists (oscillator,
  // code protect, brown-out) and eight boxes (slots 1..8: WatchDog .. Debugger).
  struct OptionList {
    std::vector<std::string> names;
    std::vector<uint16_t> values;
    int index = -1;
    uint16_t stored = 0;
  };
  OptionList lists[3];
  uint16_t boxMask[8] = {};
  uint16_t boxStored[8] = {};
  bool boxChecked[8] = {};
  bool boxVisible[8] = {};
  std::string boxCaption[8];
  std::string lbCodeP = "     Blokada";
  std::string lbBrownOut = "Brown-out";
  bool brownOutVisible = false;
  bool cbMCLRE5_enabled = true;
  std::string edPIC_ID, edPIC_cfg, edPICRsize, edPICcfgMask, edPICbk, edPICtype, edPICtype2;
};

inline PicState& PicOf(Session& s) { return s.families.Get<PicState>(); }
inline const PicState& PicOf(const Session& s) { return s.families.Get<PicState>(); }

}  // namespace tilvar
