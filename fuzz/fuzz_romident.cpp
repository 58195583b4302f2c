// ROM-identification data: the first two bytes give the length of the
// product file's part, the rest is the image file; the lookup runs for the
// CRC of the first image record, so matches are found.
#include <algorithm>
#include <string_view>

#include "buffer/romident.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tilvar;
  if (size < 2) return 0;
  const size_t split = std::min<size_t>(size - 2, size_t{data[0]} | size_t{data[1]} << 8);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  RomIdentDb db;
  db.products = ParseRomIdentProducts(bytes.substr(0, split));
  db.roms = ParseRomIdentRoms(bytes.substr(split));
  bool found;
  const std::string text = RomIdentText(db, db.roms.empty() ? 0 : db.roms.front().crc, found);
  if (!db.roms.empty() && !found) __builtin_trap();
  (void)text;
  return 0;
}
