// The fixed name tables of the electronic-ID display: manufacturers, the
// byte-wide and word-wide device codes, the MCS-51 and AVR names and the
// parts with boot-block lockout bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tilvar {

template <typename Code>
struct IdRow {
  uint8_t maker;
  Code device;
  const char* name;  // without the leading blank the panel adds
};

std::span<const IdRow<uint8_t>> ByteWideRows();    // 314 rows
std::span<const IdRow<uint16_t>> WordWideRows();   // 93 rows
std::span<const IdRow<uint8_t>> Mcs51Rows();       // 40 rows; ATMEL 0x87 goes by the third byte

// Names as shown, leading blank included; " [----]" for an unknown maker.
std::string MakerName(uint32_t maker);
bool KnownMaker(uint32_t maker);
// " " when the pair is not listed (or the maker is unknown).
std::string ByteWideName(uint8_t maker, uint8_t device);
// Only for the makers of word-wide parts (0x01, 0x04, 0x20, 0x89, 0xB0, 0xBF).
bool KnownWordMaker(uint32_t maker);
std::string WordWideName(uint32_t maker, uint16_t device);

// The MCS-51 second lookup: the maker name (" [----]" when unknown) and the
// chip name, empty when the pair is not listed.
std::string Mcs51MakerName(uint8_t maker);
std::string Mcs51ChipName(uint8_t maker, uint8_t device, uint8_t signature3);
// The AVR chip name from the device code and the third signature byte, empty
// when the combination is not listed.
std::string AvrChipName(uint8_t device, uint8_t signature3);

// 1 bottom boot block, 2 top, 3 both, 0 none.
int BootBlockKind(uint8_t maker, uint8_t device);

}  // namespace tilvar
