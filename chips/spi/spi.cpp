// SPI EEPROMs 25xxx, M950xx and AT25HP (DeviceType 6).
#include <algorithm>

#include "chips/spi/spi.h"
#include "chips/spi/spi_chips.h"
#include "chips/spi/spi_state.h"
#include "chips/common/serial_lines.h"
#include "core/run_range.h"

namespace tilvar {

using namespace serial_lines;

namespace {

// One instruction byte framed by select and deselect, with the waits around it.
void Instruction(Session& s, uint8_t code, int32_t before, int32_t after) {
  Cs(s, true);
  Wait(s, before);
  SpiSendByte(s, code);
  Wait(s, after);
  Cs(s, false);
}

// WREN, then WRSR with value, then the write cycle.
void SpiWriteStatus(Session& s, uint8_t value, int32_t lead, int32_t hold) {
  const SpiInstructionSet& in = SpiOf(s).SpiInstructions;
  Instruction(s, in.WREN, lead, hold);
  Wait(s, 80);
  Cs(s, true);
  Wait(s, lead);
  SpiSendByte(s, in.WRSR);
  SpiSendByte(s, value);
  Wait(s, 10);
  Cs(s, false);
  Wait(s, s.profile.WriteCycleTicks);
}

}  // namespace

// ---------------------------------------------------------------------------
// Bus primitives

void SpiClockBit(Session& s, int v) {
  DataIn(s, v);
  Wait(s, 3);
  Clock(s, true);
  Wait(s, 3);
  Clock(s, false);
  Wait(s, 2);
}

void SpiSendByte(Session& s, uint8_t b) {
  Clock(s, false);
  for (int bit = 7; bit >= 0; --bit) SpiClockBit(s, (b >> bit) & 1);
}

int SpiReadBit(Session& s) {
  Wait(s, 3);
  Clock(s, true);
  Wait(s, 3);
  const int v = DataOut(s);
  Wait(s, 3);
  Clock(s, false);
  return v;
}

uint8_t SpiReadByte(Session& s) {
  uint8_t v = 0;
  for (int i = 0; i < 8; ++i) v = static_cast<uint8_t>(v << 1 | SpiReadBit(s));
  return v;
}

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
  for (int bit = bits - 1; bit >= 0; --bit) SpiClockBit(s, (word >> bit) & 1);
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
  ChipBuffer& b = s.buf;
  ClearBuf(s, 1);
  Wait(s, 100);
  SetProcessGauge(s, T("Odczyt...   "), static_cast<int>(b.DeviceSize), GaugeColour::Black);
  // Deselected while the supply comes up: the chip takes no instruction
  // until /CS has been high after power-up.
  RunStart(s, false, 10000);
  bool cancelled = false;
  for (uint32_t a = 0; a < b.DeviceSize; ++a) {
    Cs(s, true);
    Wait(s, 2);
    b[a] = SpiReadAt(s, a);
    Wait(s, 2);
    Cs(s, false);
    if ((cancelled = Progress(s, a))) break;
  }
  // The status register, also after a cancel.
  Cs(s, true);
  Wait(s, 10);
  SpiSendByte(s, SpiOf(s).SpiInstructions.RDSR);
  SpiOf(s).SpiStatusValue = SpiReadByte(s);
  Wait(s, 10);
  Cs(s, false);
  SpiOf(s).cb25CxxxBP_index = static_cast<int>((SpiOf(s).SpiStatusValue >> 2) & 3);
  SpiOf(s).cbWPEN25C_checked = (SpiOf(s).SpiStatusValue & 0x80) != 0;
  hw::PowerDown(s.hw);
  if (cancelled) {
    Message(s, T("Anulowano odczyt "), kError);
  } else {
    ReadDone(s, T("Odczytano OK"));
  }
  b.DeviceSize = b.FullDeviceSize;
}

void SpiVerify(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Weryfikacja..."), static_cast<int>(count) - 1, GaugeColour::Green);
  s.OperationFailed = 0;
  RunStart(s, false, 10000);
  for (uint32_t a = 0; a < count; ++a) {
    Cs(s, true);
    Wait(s, 2);
    const uint8_t v = SpiReadAt(s, a);
    Wait(s, 2);
    Cs(s, false);
    if (v != b[a]) {
      ReportMismatch(s, a, 0, v);
      s.OperationFailed = 1;
      break;
    }
    if (CancelledAt(s, a)) break;
  }
  VerifyEnd(s);
}

void SpiProgram(Session& s) {
  ChipBuffer& b = s.buf;
  const SpiInstructionSet& in = SpiOf(s).SpiInstructions;
  const int addressBytes = SpiOf(s).SpiAddressBytes;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>(count), GaugeColour::Red);
  s.OperationFailed = 0;
  RunStart(s, false, 10000);
  SpiWriteStatus(s, 0x00, 15, 15);  // protection off
  const uint32_t page = std::max<uint32_t>(SpiOf(s).SpiPageSize, 1);
  for (uint32_t i = 0; i < count;) {
    Instruction(s, in.WREN, 10, 10);
    Wait(s, 50);
    if (addressBytes == 1) {
      // A8 in the instruction, a byte a frame.
      Cs(s, true);
      Wait(s, 20);
      const uint32_t frame = (((in.WRITE >> 24) + ((i >> 8) & 1) * 8) << 16) | ((i & 0xFF) << 8) | b[i];
      for (int bit = 23; bit >= 0; --bit) SpiClockBit(s, (frame >> bit) & 1);
      ++i;
      Wait(s, 20);
    } else {
      Cs(s, true);
      Wait(s, 8);
      SpiSendByte(s, static_cast<uint8_t>(in.WRITE >> 24));
      if (addressBytes == 3) SpiSendByte(s, static_cast<uint8_t>(i >> 16));
      SpiSendByte(s, static_cast<uint8_t>(i >> 8));
      SpiSendByte(s, static_cast<uint8_t>(i));
      // The loaded bytes only: the rest of the last page keeps the chip's data.
      const uint32_t n = std::min(page, count - i);
      for (uint32_t k = 0; k < n; ++k) SpiSendByte(s, b[i + k]);
      i += n;
      Wait(s, 8);
    }
    Cs(s, false);
    Wait(s, s.profile.WriteCycleTicks);
    if (CancelledAt(s, i)) break;
  }
  // The protection chosen goes back also after a cancel, and write disable
  // while the chip still has its supply.
  Wait(s, 10);
  SpiWriteStatus(s, static_cast<uint8_t>(SpiOf(s).SpiStatusValue & 0x8C), 10, 20);
  Instruction(s, in.WRDI, 2, 2);
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) ClosingVerify(s, &SpiVerify);
  hw::SetControl(s.hw, hw::kC1, false);
}

}  // namespace tilvar
