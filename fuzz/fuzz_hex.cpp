// Intel HEX reader, with its fallback to S-records.
#include "reader_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tilvar;
  Session& s = fuzz::ReaderSession();
  ReadHex(s, Input::Memory({reinterpret_cast<const char*>(data), size}, "fuzz.hex"), true);
  fuzz::CheckLoad(s);
  return 0;
}
