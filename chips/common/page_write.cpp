#include "chips/common/page_write.h"

#include "chips/common/parallel_common.h"

namespace tilvar {

using namespace parallel;

namespace {

// One bus cycle of the page write: the address shifted in, the byte on the
// bus, a short /WE pulse.
inline void PageCycle(Session& s, uint32_t chipAddress, uint8_t value) {
  PutData(s, 0);
  Ctl(s, kC1, false);
  hw::ShiftAddress(s.hw, chipAddress);
  Ctl(s, kC1, true);
  PutData(s, value);
  Ctl(s, kC3, true);
  Wait(s, tWPpage);
  Ctl(s, kC3, false);
}

}  // namespace

void At28WritePage(Session& s, const EepromPage& page) {
  PageCycle(s, AdapterAddress(s, 0x5555), 0xAA);
  PageCycle(s, AdapterAddress(s, 0x2AAA), 0x55);
  PageCycle(s, AdapterAddress(s, 0x5555), 0xA0);
  for (uint32_t i = 0; i < page.count; ++i) PageCycle(s, AdapterAddress(s, page.start + i), page.bytes[i]);
  PutData(s, 0);
  Ctl(s, kC1, false);
}

bool At28CheckPage(Session& s, const EepromPage& page) {
  Ctl(s, kC1, false);
  int mismatches = 0;
  for (uint32_t i = 0; i < page.count; ++i) {
    const uint32_t address = AdapterAddress(s, page.start + i);
    for (;;) {
      hw::ShiftAddress(s.hw, address);
      if (hw::ReadDataByte(s.hw) == page.bytes[i]) break;
      if (++mismatches == 5) return false;
    }
  }
  return true;
}

}  // namespace tilvar
