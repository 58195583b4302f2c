// ROM identification: the buffer's CRC-32 looked up in the ROMIDENT data files.
#include <gtest/gtest.h>

#include "buffer/checksum.h"
#include "core/romident_command.h"
#include "support/file_fixture.h"

namespace tilvar {
namespace {

std::string Product(const std::string& text) {
  std::string r(80, '\0');
  r.replace(0, std::min<size_t>(text.size(), 80), text.substr(0, 80));
  return r;
}

std::string Rom(int16_t product, const std::string& name, uint32_t crc, size_t size = 28) {
  std::string r(28, '\0');
  r[0] = static_cast<char>(product & 0xFF);
  r[1] = static_cast<char>((product >> 8) & 0xFF);
  r.replace(2, std::min<size_t>(name.size(), 18), name.substr(0, 18));
  for (int k = 0; k < 4; ++k) r[20 + k] = static_cast<char>(crc >> (8 * k));
  r.resize(size);
  return r;
}

class RomIdent : public test::FileFixture {
 protected:
  RomIdent() { s.RomIdentDir = dir.string(); }
  void Data(const std::string& gam, const std::string& rom) {
    Put("romident.gam", gam);
    Put("romident.rom", rom);
  }
  const std::string kHead2 = "ROMIDENT V2.1 - Data File Revision 2\n\n";
};

TEST_F(RomIdent, ListsEveryMatchInFileOrder) {
  Fill("123456789");
  s.buf.DataLength = 9;
  Data(Product("Arcade One") + Product("Console Two"),
       Rom(1, "second.bin", 0xCBF43926) + Rom(0, "other", 0x1234) + Rom(0, "first.bin", 0xCBF43926));
  IdentifyRom(s);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], kHead2 + "second.bin from Console Two\nfirst.bin from Arcade One\n");
}

TEST_F(RomIdent, EmptyBufferHasCrcZeroAndOddSizesAreCut) {
  s.buf.DataLength = 0;
  // A 55-byte image file holds one record; the product file's 100 bytes one product.
  Data(Product("Only") + std::string(20, 'x'), Rom(0, "zero.rom", 0) + Rom(0, "next", 0, 27));
  IdentifyRom(s);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "ROMIDENT V2.1 - Data File Revision 1\n\nzero.rom from Only\n");
}

TEST_F(RomIdent, TextsStayInsideTheirRecords) {
  s.buf.DataLength = 0;
  // Names filling their 18 bytes and products filling their 80 have no zero byte.
  Data(Product(std::string(80, 'P')) + Product("Second"),
       Rom(0, std::string(18, 'N'), 0) + Rom(2, "beyond", 0) + Rom(-1, "negative", 0) + Rom(1, "ok", 0));
  IdentifyRom(s);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], kHead2 + std::string(18, 'N') + " from " + std::string(80, 'P') + "\nbeyond\nnegative\nok from Second\n");
}

TEST_F(RomIdent, NotFoundAndMissingFiles) {
  s.buf.DataLength = 4;
  Put("romident.gam", Product("A"));
  // Without the image file: its box; the command stays and retries next time.
  IdentifyRom(s);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "ROMIDENT Data files needed for this function !");
  EXPECT_TRUE(s.RomIdentEnabled);

  Put("romident.rom", Rom(0, "a", 0x1234));
  IdentifyRom(s);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1], "NOT FOUND!");

  // Read once per run: later changes to the files are not seen.
  Put("romident.rom", Rom(0, "a", Crc32(s.buf.data(), 4)));
  IdentifyRom(s);
  EXPECT_EQ(ui.boxes.back(), "NOT FOUND!");
}

TEST_F(RomIdent, MissingProductFileDisablesTheCommand) {
  IdentifyRom(s);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], std::string("Dla tej funkcji proszę załadować plik danych !\n\nInformacji szukaj na ") +
                             kRomIdentSite + " ");
  EXPECT_FALSE(s.RomIdentEnabled);
  Data(Product("A"), Rom(0, "a", 0));
  IdentifyRom(s);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
}  // namespace tilvar
