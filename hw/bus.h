// Register-level primitives of the programmer board. Each one changes bits in
// the shadows and writes the whole shadow byte, in exactly the order the board
// expects; nothing here allocates or does other work between writes.
#pragma once
#include <cstdint>

#include "hw/clock.h"
#include "hw/port.h"

namespace tilvar::hw {

// Register bits.
inline constexpr uint8_t kD0 = 0x01;   // address shift clock / serial data out
inline constexpr uint8_t kD1 = 0x02;   // address serial data / read-back load / serial clock
inline constexpr uint8_t kD2 = 0x04;   // read-back register control
inline constexpr uint8_t kC0 = 0x01;   // auxiliary line: cleared = programming voltage
inline constexpr uint8_t kC1 = 0x02;   // set = bus mode
inline constexpr uint8_t kC2 = 0x04;   // supply
inline constexpr uint8_t kC3 = 0x08;   // chip strobe
inline constexpr uint8_t kS6 = 0x40;   // read-back serial in (0 reads as 1)
inline constexpr uint8_t kS7 = 0x80;   // serial chips' data out, presence loop-back

// The port, the clock and the address-width state every primitive uses.
struct Programmer {
  Port port;
  Clock* clock = nullptr;

  int32_t AddressBits = 12;         // bits shifted minus one
  uint32_t AddressTopBit = 0x1000;  // mask of the first bit shifted
  bool AddressBitsFixed = false;
  bool AddressSwap = false;
  uint32_t AddressPattern = 0;
};

inline void DelayTicks(Programmer& p, int32_t n) { p.clock->DelayTicks(n); }

// Shadow helpers: change one bit, write the register.
inline void SetControl(Programmer& p, uint8_t bits, bool on) {
  p.port.ControlShadow = on ? (p.port.ControlShadow | bits) : (p.port.ControlShadow & ~bits);
  p.port.WriteControl();
}
inline void SetData(Programmer& p, uint8_t bits, bool on) {
  p.port.DataShadow = on ? (p.port.DataShadow | bits) : (p.port.DataShadow & ~bits);
  p.port.WriteData();
}
inline bool StatusBit7(Programmer& p) { return (p.port.ReadStatus() & kS7) != 0; }

void ShiftAddress(Programmer& p, uint32_t address);
void ShiftOut(Programmer& p, uint32_t value, int32_t wait);
uint8_t ReadDataByte(Programmer& p);
void WriteDataByte(Programmer& p, uint8_t value, int32_t wait);
void PutDataWord(Programmer& p, uint8_t first, uint8_t second, int32_t settle);
void StrobePulse(Programmer& p, int32_t width);
void PowerUp(Programmer& p);
void PowerUpForCheck(Programmer& p);
void PowerDown(Programmer& p);
void UpdateAddressBits(Programmer& p, uint32_t deviceSize);
uint32_t RemapAddress(uint32_t address);

// Loop-back presence check: 0 when the board answered, 1 when not. The
// message is left to the caller (the command shows it).
int ProbeProgrammer(Programmer& p);

// The hardware test page's boxes as bits.
struct TestPage {
  uint32_t address = 0;   // A0..A18
  uint8_t data = 0;       // D0..D7
  bool vpp = false;       // pin 1
  bool ce = false;        // pin 22
  bool oe = false;        // pin 24: checked = the program drives the data
  bool vcc = false;       // pin 32
};
struct TestPageReadout {
  uint32_t address;
  uint8_t data;
  bool driving;     // "Dane wy " when true, "Dane we" when reading
  int serialIn;     // 1 when status bit 7 reads 0
};
TestPageReadout ApplyTestPage(Programmer& p, const TestPage& page);

}  // namespace tilvar::hw
