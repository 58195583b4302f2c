// The state each chip family keeps between runs, one struct per family,
// held by the Session (s.pic, s.mcs51, ...). A family adds its fields to its
// own struct only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tilvar {

// PIC: the configuration word and the layout of the word area.
struct PicState {
  uint16_t PicConfigWord = 0x3FFF;
  uint32_t PicIdAddress = 0x2000;
  uint32_t PicIdWordCount = 4;
  uint32_t PicConfigAddress = 0x2007;
  uint32_t PicUsedWords = 0;
  uint32_t PicDataEepromSize = 0;
  bool Pic12BitCore = false;
  uint16_t PicIdValue = 0;  // the four ID nibbles, most significant first
};

// MCS-51: what the ID run leaves for the ID panel.
struct Mcs51State {
  uint8_t Mcs51Signature3 = 0;
};

// AVR: what the ID run leaves for the ID panel.
struct AvrState {
  uint8_t AvrSignature3 = 0;
  uint8_t AvrLockByte = 0;
};

// SPI, Microwire and CAT64LC serial EEPROMs: the per-chip context.
struct SerialEepromState {};

// The CFI answer the last ID run captured.
struct CfiState {
  uint8_t CfiData[0x80] = {};
  bool CfiValid = false;
};

// MXIC sector protection: variant index (0..6) and sector count of the panel,
// the grid's rows as the last state read left them, the grid's selected row
// (0 the header, -1 none) and whether "Zablokuj" and "Odblokuj" are enabled.
// The ST/EON four-step panel: which of its four buttons is enabled.
struct MxicState {
  int MxicVariant = 0;
  int MxicSectorCount = 0;
  std::vector<std::string> rows;
  int selectedRow = -1;
  bool lockButtonsEnabled = false;
  std::array<bool, 4> stepEnabled{};
};

}  // namespace tilvar
