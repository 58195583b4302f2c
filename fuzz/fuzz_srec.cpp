// S-record reader, with its fallback to Intel HEX.
#include "reader_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tilvar;
  Session& s = fuzz::ReaderSession();
  ReadSRecords(s, Input::Memory({reinterpret_cast<const char*>(data), size}, "fuzz.s19"), true);
  fuzz::CheckLoad(s);
  return 0;
}
