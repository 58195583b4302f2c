// The SPI family's state: the selected chip's instruction set and page, the
// status value written back after programming, and the settings group's
// block-protect list and WPEN box.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/session.h"

namespace tilvar {

// SPI instruction codes; READ and WRITE kept shifted for the 24- and 32-bit frames.
struct SpiInstructionSet {
  uint32_t READ = 0x030000;
  uint32_t WRITE = 0x02000000;
  uint8_t WREN = 0x06, WRDI = 0x04, RDSR = 0x05, WRSR = 0x01;
};

struct SpiState {
  SpiInstructionSet SpiInstructions;
  uint32_t SpiPageSize = 0;
  int SpiAddressBytes = 1;       // after READ and WRITE (1: A8 in the instruction)
  uint32_t SpiStatusValue = 0;   // WPEN, BP1, BP0 written back after programming
  // The group " Ustawienia SPI (25Cxxx) ".
  std::vector<std::string> cb25CxxxBP_items;
  int cb25CxxxBP_index = 0;
  bool cbWPEN25C_visible = false;
  bool cbWPEN25C_checked = false;
};

inline SpiState& SpiOf(Session& s) { return s.families.Get<SpiState>(); }
inline const SpiState& SpiOf(const Session& s) { return s.families.Get<SpiState>(); }

}  // namespace tilvar
