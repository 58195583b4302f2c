// The software-data-protected page write shared by the AT28C EEPROMs and the
// sector-write flash: the three protection cycles, the page's byte loads,
// and the read-back of the page.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

// One page of the page write: `count` bytes from chip address `start`.
struct EepromPage {
  uint32_t start = 0;
  uint32_t count = 0;
  uint8_t bytes[2048] = {};
};
// The three protection cycles and the page's byte loads, with no pause
// between cycles (the chip's byte-load window); nothing else may run inside.
void At28WritePage(Session& s, const EepromPage& page);
// Reads the page back; true when every byte matched (a mismatching byte is
// read again, five mismatching reads fail the page).
bool At28CheckPage(Session& s, const EepromPage& page);

}  // namespace tilvar
