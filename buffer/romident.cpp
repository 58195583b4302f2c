#include "buffer/romident.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace tilvar {

namespace {

constexpr size_t kProductRecord = 80;
constexpr size_t kRomRecord = 28;

// Text up to the first zero byte within the field.
std::string FieldText(const char* p, size_t size) {
  const void* zero = std::memchr(p, 0, size);
  return std::string(p, zero ? static_cast<const char*>(zero) - p : size);
}

enum class Read { Ok, Missing, Failed, NoMemory };

Read ReadWhole(const std::string& path, std::string& out) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Read::Missing;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Read::Failed;
  Read r = Read::Ok;
  try {
    out.clear();
    char block[1 << 16];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) out.append(block, n);
    if (std::ferror(f)) r = Read::Failed;
  } catch (const std::bad_alloc&) {
    out.clear();
    r = Read::NoMemory;
  }
  std::fclose(f);
  return r;
}

}  // namespace

std::vector<std::string> ParseRomIdentProducts(std::string_view gam) {
  std::vector<std::string> products;
  products.reserve(gam.size() / kProductRecord);
  for (size_t at = 0; at + kProductRecord <= gam.size(); at += kProductRecord)
    products.push_back(FieldText(gam.data() + at, kProductRecord));
  return products;
}

std::vector<RomIdentDb::Rom> ParseRomIdentRoms(std::string_view rom) {
  std::vector<RomIdentDb::Rom> roms;
  roms.reserve(rom.size() / kRomRecord);
  for (size_t at = 0; at + kRomRecord <= rom.size(); at += kRomRecord) {
    const auto* r = reinterpret_cast<const uint8_t*>(rom.data() + at);
    RomIdentDb::Rom x;
    x.product = static_cast<int16_t>(r[0] | r[1] << 8);
    x.name = FieldText(rom.data() + at + 2, 18);
    x.crc = uint32_t{r[20]} | uint32_t{r[21]} << 8 | uint32_t{r[22]} << 16 | uint32_t{r[23]} << 24;
    roms.push_back(std::move(x));
  }
  return roms;
}

std::string RomIdentText(const RomIdentDb& db, uint32_t crc, bool& found) {
  std::string text = "ROMIDENT V2.1 - Data File Revision " + std::to_string(db.products.size()) + "\n\n";
  found = false;
  for (const RomIdentDb::Rom& r : db.roms) {
    if (r.crc != crc) continue;
    found = true;
    text += r.name;
    // An index outside the product file names no product.
    if (r.product >= 0 && static_cast<size_t>(r.product) < db.products.size()) text += " from " + db.products[r.product];
    text += "\n";
  }
  return text;
}

RomIdentRead ReadRomIdentFiles(const std::string& dir, std::shared_ptr<RomIdentDb>& db) {
  const std::string prefix = dir.empty() ? std::string() : dir + "/";
  std::string gam, rom;
  switch (ReadWhole(prefix + "romident.gam", gam)) {
    case Read::Ok: break;
    case Read::Missing: return RomIdentRead::NoProductFile;
    case Read::Failed: return RomIdentRead::ReadFailed;
    case Read::NoMemory: return RomIdentRead::NoMemory;
  }
  switch (ReadWhole(prefix + "romident.rom", rom)) {
    case Read::Ok: break;
    case Read::Missing: return RomIdentRead::NoImageFile;
    case Read::Failed: return RomIdentRead::ReadFailed;
    case Read::NoMemory: return RomIdentRead::NoMemory;
  }
  try {
    auto parsed = std::make_shared<RomIdentDb>();
    parsed->products = ParseRomIdentProducts(gam);
    parsed->roms = ParseRomIdentRoms(rom);
    db = std::move(parsed);
  } catch (const std::bad_alloc&) {
    return RomIdentRead::NoMemory;
  }
  return RomIdentRead::Ok;
}

}  // namespace tilvar
