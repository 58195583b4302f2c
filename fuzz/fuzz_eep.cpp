// EEPROM-area HEX reader, with the area where an AVR selection puts it.
#include "reader_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tilvar;
  Session& s = fuzz::ReaderSession();
  s.buf.EepromAreaOffset = 0x40000;
  ReadEep(s, Input::Memory({reinterpret_cast<const char*>(data), size}, "fuzz.eep"));
  fuzz::CheckLoad(s);
  return 0;
}
