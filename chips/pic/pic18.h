// PIC18FXX2/XX8 over ICSP (DeviceType 36): the selection, the runs on the
// ICSP primitives of pic.h, and the configuration tab "Konfiguracja PIC18F".
//
// The buffer holds each memory at its chip address (program memory from 0,
// the IDs at 0x200000, the configuration bytes at 0x300000, the device ID at
// 0x3FFFFE) except the data EEPROM, which files place at 0xF00000, past the
// buffer's 4 MiB: it sits at kPic18EepromArea.
#pragma once
#include <cstdint>
#include <span>

#include "chips/pic/pic18_chips.h"
#include "core/selection.h"

namespace tilvar {

inline constexpr uint32_t kPic18IdAddress = 0x200000;
inline constexpr uint32_t kPic18IdBytes = 8;
inline constexpr uint32_t kPic18ConfigAddress = 0x300000;
inline constexpr uint32_t kPic18ConfigBytes = 14;
inline constexpr uint32_t kPic18DeviceIdAddress = 0x3FFFFE;
inline constexpr uint32_t kPic18EepromArea = 0x380000;
inline constexpr uint32_t kPic18EepromFileAddress = 0xF00000;

void PIC18F_Click(Session& s, const MenuItem& item);

void Pic18Read(Session& s);
void Pic18Program(Session& s);
void Pic18Verify(Session& s);
void Pic18Blank(Session& s);
void Pic18Erase(Session& s);
void Pic18GetId(Session& s);

// The configuration byte k (0x300000 + k) as a blank part holds it: its
// implemented bits set, the others 0.
uint8_t Pic18ConfigMask(const Pic18Chip& chip, uint32_t k);
// The blank part's IDs, configuration and data EEPROM into the buffer.
void Pic18BlankAreas(const Session& s, ChipBuffer& b);

// A named box of the tab: register pair reg (0x00 .. 0x0C: 0x300000 ..
// 0x30000C) and its bit as the tab numbers them, and the configuration bit
// it stands for. Checked is the bit set, as the chip reads it.
struct Pic18Box {
  int reg;
  int bit;
  const char* caption;
  uint32_t address;
  uint8_t mask;
};
std::span<const Pic18Box> Pic18Boxes();
// The named box at that place of the tab (nullptr: a "Bit n" box without a function).
const Pic18Box* Pic18BoxAt(int reg, int bit);
bool Pic18BoxChecked(const Session& s, const Pic18Box& box);
// A click: the bit into the buffer's configuration byte.
void cbPIC18Click(Session& s, const Pic18Box& box, bool checked);

// The catalogue's name of the part answering a device ID (" [ ???? ]": none).
std::string Pic18Name(uint16_t deviceId);

}  // namespace tilvar
