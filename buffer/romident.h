// ROM identification: the CRC-32 of the buffer's valid bytes looked up in the
// ROMIDENT data files "romident.rom" (28-byte image records) and
// "romident.gam" (80-byte product records).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tilvar {

struct RomIdentDb {
  struct Rom {
    int16_t product;   // record index in the product file
    std::string name;
    uint32_t crc;
  };
  std::vector<std::string> products;
  std::vector<Rom> roms;
};

// The records of the two files' bytes; trailing partial records are ignored
// and text fields end at their zero byte or their record's end.
std::vector<std::string> ParseRomIdentProducts(std::string_view gam);
std::vector<RomIdentDb::Rom> ParseRomIdentRoms(std::string_view rom);

// The result text for crc and whether any image matched.
std::string RomIdentText(const RomIdentDb& db, uint32_t crc, bool& found);

enum class RomIdentRead { Ok, NoProductFile, NoImageFile, ReadFailed, NoMemory };
// Reads "romident.gam", then "romident.rom", from dir ("" = the working
// folder); db is set only when both were read and parsed.
RomIdentRead ReadRomIdentFiles(const std::string& dir, std::shared_ptr<RomIdentDb>& db);

}  // namespace tilvar
