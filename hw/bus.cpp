#include "hw/bus.h"

namespace tilvar::hw {

namespace {

// A negative AddressBits (a chip size of 0 or 1) shifts nothing; no count can
// exceed the 32 bits of the address.
inline uint32_t ShiftCount(int32_t addressBits) {
  if (addressBits < 0) return 0;
  return addressBits >= 31 ? 32u : static_cast<uint32_t>(addressBits) + 1;
}

inline void ShiftBits(Programmer& p, uint32_t value) {
  Port& port = p.port;
  uint32_t mask = p.AddressTopBit;
  for (uint32_t n = ShiftCount(p.AddressBits); n != 0; --n) {
    port.DataShadow = (value & mask) ? (port.DataShadow | kD1) : (port.DataShadow & ~kD1);
    port.WriteData();
    port.DataShadow |= kD0;
    port.WriteData();
    port.DataShadow &= ~kD0;
    port.WriteData();
    mask >>= 1;
  }
  port.DataShadow &= ~kD1;
  port.WriteData();
}

}  // namespace

void ShiftAddress(Programmer& p, uint32_t address) {
  p.port.ControlShadow &= ~kC1;
  p.port.WriteControl();
  ShiftBits(p, address);
}

void ShiftOut(Programmer& p, uint32_t value, int32_t wait) {
  p.port.ControlShadow &= ~kC1;
  p.port.WriteControl();
  if (wait != 0) DelayTicks(p, wait);
  ShiftBits(p, value);
}

uint8_t ReadDataByte(Programmer& p) {
  Port& port = p.port;
  port.DataShadow |= kD1;
  port.WriteData();
  port.DataShadow &= ~kD2;
  port.WriteData();
  port.DataShadow &= ~kD1;
  port.WriteData();
  port.DataShadow |= kD2;
  port.WriteData();
  uint8_t result = 0;
  for (int n = 7; n >= 0; --n) {
    const uint8_t bit = (port.ReadStatus() & kS6) ? 0 : 1;
    port.DataShadow &= ~kD2;
    port.WriteData();
    port.DataShadow |= kD2;
    port.WriteData();
    result = static_cast<uint8_t>(result + (bit << n));
  }
  return result;
}

void WriteDataByte(Programmer& p, uint8_t value, int32_t wait) {
  p.port.ControlShadow |= kC1;
  p.port.WriteControl();
  if (wait != 0) DelayTicks(p, wait);
  p.port.PortWrite(p.port.DataPort, value);
}

void PutDataWord(Programmer& p, uint8_t first, uint8_t second, int32_t settle) {
  Port& port = p.port;
  port.ControlShadow |= kC1;
  port.WriteControl();
  DelayTicks(p, 2);
  port.PortWrite(port.DataPort, first);
  port.ControlShadow &= ~kC0;
  port.WriteControl();
  DelayTicks(p, 20);
  port.ControlShadow |= kC0;
  port.WriteControl();
  DelayTicks(p, settle + 30);
  port.PortWrite(port.DataPort, second);
  DelayTicks(p, 2);
}

void StrobePulse(Programmer& p, int32_t width) {
  p.port.ControlShadow |= kC3;
  p.port.WriteControl();
  if (width != 0) DelayTicks(p, width);
  p.port.ControlShadow &= ~kC3;
  p.port.WriteControl();
}

namespace {

// Serial mode, auxiliary line high, supply off; serial data and clock low,
// read-back control high. Control register first, then data.
void IdleLevels(Port& port) {
  port.ControlShadow = static_cast<uint8_t>((port.ControlShadow & ~(kC1 | kC2)) | kC0);
  port.DataShadow = static_cast<uint8_t>((port.DataShadow & ~(kD0 | kD1)) | kD2);
  port.WriteControl();
  port.WriteData();
}

// Address register cleared, start levels with the strobe low, then the supply
// and `settles` waits of 30000 ticks.
void SwitchOn(Programmer& p, int settles) {
  Port& port = p.port;
  ShiftOut(p, 0, 0);
  port.ControlShadow &= ~kC3;
  IdleLevels(port);
  DelayTicks(p, 1000);
  port.ControlShadow |= kC2;
  port.WriteControl();
  for (int i = 0; i < settles; ++i) DelayTicks(p, 30000);
}

}  // namespace

void PowerUp(Programmer& p) {
  p.port.ControlShadow &= ~kC3;
  p.port.WriteControl();
  SwitchOn(p, 3);
}

void PowerUpForCheck(Programmer& p) { SwitchOn(p, 1); }

void PowerDown(Programmer& p) {
  Port& port = p.port;
  port.ControlShadow &= ~kC3;
  port.WriteControl();
  port.ControlShadow &= ~kC1;
  port.WriteControl();
  port.DataShadow &= ~kD0;
  port.WriteData();
  port.DataShadow &= ~kD1;
  port.WriteData();
  for (int i = 0; i < 24; ++i) {
    port.DataShadow |= kD0;
    port.WriteData();
    port.DataShadow &= ~kD0;
    port.WriteData();
  }
  IdleLevels(port);
  DelayTicks(p, 10000);
  port.ControlShadow |= kC3;
  port.WriteControl();
}

void UpdateAddressBits(Programmer& p, uint32_t deviceSize) {
  if (!p.AddressBitsFixed) {
    int32_t n = 0;
    for (uint32_t v = deviceSize; v != 0; v >>= 1) ++n;
    p.AddressBits = n - 2;
  }
  p.AddressTopBit = 1u << (static_cast<uint32_t>(p.AddressBits) & 31u);
}

uint32_t RemapAddress(uint32_t a) {
  return (a & 0xB7FFFu) | ((a << 1) & 0x8000u) | ((a << 3) & 0x40000u);
}

int ProbeProgrammer(Programmer& p) {
  PowerUpForCheck(p);
  SetControl(p, kC3, false);
  SetControl(p, kC1, true);
  SetData(p, kD0, true);
  DelayTicks(p, 1000);
  const bool first = StatusBit7(p);
  SetData(p, kD0, false);
  DelayTicks(p, 1000);
  const bool second = StatusBit7(p);
  const int result = (second && !first) ? 0 : 1;
  PowerDown(p);
  DelayTicks(p, 30000);
  DelayTicks(p, 30000);
  SetControl(p, kC1, false);
  return result;
}

TestPageReadout ApplyTestPage(Programmer& p, const TestPage& page) {
  Port& port = p.port;
  const uint32_t address = page.address & 0x7FFFF;
  port.PortWrite(port.DataPort, 0);
  SetControl(p, kC1, false);
  for (int bit = 19; bit >= 0; --bit) {
    port.DataShadow = ((address >> bit) & 1) ? (port.DataShadow | kD1) : (port.DataShadow & ~kD1);
    port.WriteData();
    port.DataShadow |= kD0;
    port.WriteData();
    port.DataShadow &= ~kD0;
    port.WriteData();
  }
  SetControl(p, kC1, false);
  TestPageReadout out{address, 0, page.oe, 0};
  if (page.oe) {
    SetControl(p, kC1, true);
    SetControl(p, kC1, true);
    WriteDataByte(p, page.data, 0);
    out.data = page.data;
  } else {
    SetControl(p, kC1, false);
    out.data = ReadDataByte(p);
  }
  // Vcc comes on before Vpp and goes after it, as the chips' sheets ask,
  // whichever boxes changed.
  if (page.vcc) SetControl(p, kC2, true);
  SetControl(p, kC0, !page.vpp);
  SetControl(p, kC3, !page.ce);
  if (!page.vcc) SetControl(p, kC2, false);
  out.serialIn = StatusBit7(p) ? 0 : 1;
  return out;
}

}  // namespace tilvar::hw
