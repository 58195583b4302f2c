// SPI EEPROMs 25xxx, M950xx and AT25HP (DeviceType 6).
#include <algorithm>

#include "chips/spi/spi.h"
#include "chips/spi/spi_chips.h"
#include "chips/spi/spi_state.h"
#include "chips/spi/spi_timing.h"
#include "chips/common/run_frame.h"

namespace tilvar {

using namespace spi_timing;

namespace {

void Cs(Session& s, bool on) { wire::Select(s, kWire.lines, on); }

// One instruction byte framed by select and deselect.
void Instruction(Session& s, uint8_t code, Frame f) {
  Cs(s, true);
  Wait(s, f.tCSS);
  SpiSendByte(s, code);
  Wait(s, f.tCSH);
  Cs(s, false);
}

// WREN, then WRSR with value, then the write cycle.
void SpiWriteStatus(Session& s, uint8_t value, Frame f) {
  const SpiInstructionSet& in = SpiOf(s).SpiInstructions;
  Instruction(s, in.WREN, f);
  Wait(s, tCSD);
  Cs(s, true);
  Wait(s, f.tCSS);
  SpiSendByte(s, in.WRSR);
  SpiSendByte(s, value);
  Wait(s, tWRSR);
  Cs(s, false);
  Wait(s, Ticks{s.profile.WriteCycleTicks});
}

// The status register into the settings group's list and box.
void ReadStatus(Session& s) {
  SpiState& st = SpiOf(s);
  Cs(s, true);
  Wait(s, kReadStatus.tCSS);
  SpiSendByte(s, st.SpiInstructions.RDSR);
  st.SpiStatusValue = SpiReadByte(s);
  Wait(s, kReadStatus.tCSH);
  Cs(s, false);
  st.cb25CxxxBP_index = static_cast<int>((st.SpiStatusValue >> 2) & 3);
  st.cbWPEN25C_checked = (st.SpiStatusValue & 0x80) != 0;
}

// Deselected while the supply comes up: the chip takes no instruction
// until /CS has been high after power-up.
bool PowerUp(Session& s) {
  wire::PowerUp(s, kWire.lines, tPU);
  return true;
}

// One byte in its own select.
uint8_t ReadFramed(Session& s, uint32_t a) {
  Cs(s, true);
  Wait(s, kReadByte.tCSS);
  const uint8_t v = SpiReadAt(s, a);
  Wait(s, kReadByte.tCSH);
  Cs(s, false);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bus primitives

void SpiSendByte(Session& s, uint8_t b) {
  hw::SetData(s.hw, kWire.lines.clock, false);
  wire::ShiftOut(s, kWire, b, 8);
}

uint8_t SpiReadByte(Session& s) { return static_cast<uint8_t>(wire::ShiftIn(s, kWire, 8)); }

uint8_t SpiReadAt(Session& s, uint32_t a) {
  const uint32_t read = SpiOf(s).SpiInstructions.READ;
  uint32_t word;
  int bits;
  switch (SpiOf(s).SpiAddressBytes) {
    case 1:
      // A8 travels in bit 3 of the instruction.
      word = (((read >> 16) + ((a >> 8) & 1) * 8) << 8) + (a & 0xFF);
      bits = 16;
      break;
    case 2:
      word = read + a;
      bits = 24;
      break;
    default:
      word = (read << 8) + a;
      bits = 32;
      break;
  }
  wire::ShiftOut(s, kWire, word, bits);
  return SpiReadByte(s);
}

// ---------------------------------------------------------------------------
// Selection

void M25C_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    SpiState& st = SpiOf(s);
    st.SpiInstructions = {};
    // BufferOffset is not used by these chips.
    s.controls.edOffset_enabled = false;
    const SpiChip* r = SpiRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    SetBufferSize(s, chip.size);
    st.SpiPageSize = chip.page;
    st.SpiAddressBytes = chip.addressBytes;
    st.cbWPEN25C_visible = r->wpen;
    st.cbWPEN25C_checked = false;
    // The whole array, from its first address as the sheets of its size write it.
    static const char* const kFirst[] = {" 00h", " 00h", " 0000h", " 00000h"};
    const uint32_t size = chip.size;
    const std::string whole = kFirst[std::min<int>(chip.addressBytes, 3)] + Format(" - %Xh", size - 1);
    st.cb25CxxxBP_items = {T(" Brak"), Format(" %Xh - %Xh", size - size / 4, size - 1),
                           Format(" %Xh - %Xh", size / 2, size - 1), whole};
    st.cb25CxxxBP_index = 0;
    st.SpiStatusValue = 0;
    s.profile.DeviceType = DeviceType::Spi;
    s.profile.ChipPackage = chip.package;
    s.profile.ProgramPulseTicks = chip.programPulse.count;
    s.profile.WriteCycleTicks = chip.writeCycle.count;
    s.profile.SerialDevice = true;
    return chip.dipPattern;
  });
}

void cb25CxxxBPChange(Session& s) {
  const SpiState& c = SpiOf(s);
  SpiOf(s).SpiStatusValue = static_cast<uint32_t>((c.cb25CxxxBP_index << 2) & 0x0C) | (c.cbWPEN25C_checked ? 0x80u : 0u);
}

// ---------------------------------------------------------------------------
// Runs

void SpiRead(Session& s) {
  Wait(s, tPUread);
  frame::Read(
      s, {T("Odczyt...   "), T("Odczytano OK")}, [&s] { PowerUp(s); }, [&s](uint32_t a) { return ReadFramed(s, a); },
      // The status register, also after a cancel.
      [&s] { ReadStatus(s); });
}

void SpiVerify(Session& s) {
  frame::Verify(
      s, {T("Weryfikacja...")}, [&s] { PowerUp(s); }, [&s](uint32_t a) { return ReadFramed(s, a); }, [] {});
}

void SpiProgram(Session& s) {
  const ChipBuffer& b = s.buf;
  const SpiInstructionSet& in = SpiOf(s).SpiInstructions;
  const int addressBytes = SpiOf(s).SpiAddressBytes;
  const uint32_t count = RunCount(b);
  const uint32_t page = std::max<uint32_t>(SpiOf(s).SpiPageSize, 1);
  const auto start = [&s] {
    PowerUp(s);
    SpiWriteStatus(s, 0x00, kProtectOff);
    return true;
  };
  const auto write = [&](uint32_t i) -> uint32_t {
    Instruction(s, in.WREN, kWren);
    Wait(s, tCSDwren);
    uint32_t n = 1;
    if (addressBytes == 1) {
      // A8 in the instruction, a byte a frame.
      Cs(s, true);
      Wait(s, kWriteByte.tCSS);
      const uint32_t word = (((in.WRITE >> 24) + ((i >> 8) & 1) * 8) << 16) | ((i & 0xFF) << 8) | b[i];
      wire::ShiftOut(s, kWire, word, 24);
      Wait(s, kWriteByte.tCSH);
    } else {
      Cs(s, true);
      Wait(s, kWritePage.tCSS);
      SpiSendByte(s, static_cast<uint8_t>(in.WRITE >> 24));
      if (addressBytes == 3) SpiSendByte(s, static_cast<uint8_t>(i >> 16));
      SpiSendByte(s, static_cast<uint8_t>(i >> 8));
      SpiSendByte(s, static_cast<uint8_t>(i));
      // The loaded bytes only: the rest of the last page keeps the chip's data.
      n = std::min(page, count - i);
      for (uint32_t k = 0; k < n; ++k) SpiSendByte(s, b[i + k]);
      Wait(s, kWritePage.tCSH);
    }
    Cs(s, false);
    Wait(s, Ticks{s.profile.WriteCycleTicks});
    return n;
  };
  // The protection chosen goes back also after a cancel, and write disable
  // while the chip still has its supply.
  const auto finish = [&s, &in] {
    Wait(s, tRestore);
    SpiWriteStatus(s, static_cast<uint8_t>(SpiOf(s).SpiStatusValue & 0x8C), kProtectBack);
    Instruction(s, in.WRDI, kWrdi);
  };
  frame::Program(s, {T("Programowanie...")}, start, write, finish, &SpiVerify);
  hw::SetControl(s.hw, hw::kC1, false);
}

}  // namespace tilvar
