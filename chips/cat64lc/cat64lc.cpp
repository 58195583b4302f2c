// CAT64LC10/20/40 serial EEPROMs (DeviceType 32): 16-bit words, 16-bit
// instruction frames, control bit 3 set selects the chip.
#include "chips/cat64lc/cat64lc.h"
#include "chips/cat64lc/cat64lc_chips.h"
#include "chips/cat64lc/cat64lc_state.h"
#include "chips/common/serial_lines.h"
#include "core/run_range.h"

namespace tilvar {

using namespace serial_lines;

namespace {

// Words of a run: an odd last byte still needs its word.
uint32_t RunWords(const ChipBuffer& b) { return (RunCount(b) + 1) / 2; }

}  // namespace

// ---------------------------------------------------------------------------
// Bus primitives

void Cat64lcSendBit(Session& s, int b) {
  DataIn(s, b);
  Wait(s, 3);
  Clock(s, true);
  Wait(s, 3);
  Clock(s, false);
  Wait(s, 2);
}

int Cat64lcReceiveBit(Session& s) {
  Wait(s, 3);
  Clock(s, true);
  Wait(s, 3);
  const int v = DataOut(s);
  Wait(s, 3);
  Clock(s, false);
  return v;
}

void Cat64lcSendFrame(Session& s, uint32_t frame, int bits) {
  if (bits == 16) Clock(s, false);
  for (int bit = bits - 1; bit >= 0; --bit) Cat64lcSendBit(s, (frame >> bit) & 1);
}

uint16_t Cat64lcReadWord(Session& s, uint32_t w) {
  const Cat64lcCommandSet& c = Cat64lcOf(s).Cat64lcCommands;
  Cat64lcSendFrame(s, c.ReadFrame | ((w << c.AddressShift) & 0xFF), 16);
  uint16_t v = 0;
  for (int i = 0; i < 16; ++i) v = static_cast<uint16_t>(v << 1 | Cat64lcReceiveBit(s));
  return v;
}

void Cat64lcWriteWord(Session& s, uint32_t w, uint16_t v) {
  const Cat64lcCommandSet& c = Cat64lcOf(s).Cat64lcCommands;
  Cat64lcSendFrame(s, c.WriteFrame | (w << (c.AddressShift + 16)) | v, 32);
}

// ---------------------------------------------------------------------------
// Selection

void CAT64LC10_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const Cat64lcChip* r = Cat64lcRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    Cat64lcCommandSet& c = Cat64lcOf(s).Cat64lcCommands;
    c = {};
    s.controls.edOffset_enabled = false;
    SetBufferSize(s, chip.Bytes());
    // The address's most significant bit goes to the frame's bit 7.
    c.AddressShift = 8 - chip.addressBits;
    s.profile.DeviceType = DeviceType::Cat64lc;
    s.profile.ChipPackage = chip.package;
    s.profile.SerialDevice = true;
    s.profile.WriteCycleTicks = chip.writeCycle.count;
    s.profile.ProgramPulseTicks = chip.programPulse.count;
    return chip.dipPattern;
  });
}

// ---------------------------------------------------------------------------
// Runs

void Cat64lcRead(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t words = b.DeviceSize / 2;
  ClearBuf(s, 1);
  SetProcessGauge(s, T("Odczyt...   "), static_cast<int>(words), GaugeColour::Black);
  // Deselected while the supply comes up, as the chip needs.
  RunStart(s, false, 10000);
  bool cancelled = false;
  for (uint32_t w = 0; w < words; ++w) {
    Cs(s, true);
    Wait(s, 5);
    const uint16_t v = Cat64lcReadWord(s, w);
    Wait(s, 2);
    Cs(s, false);
    Wait(s, 5);
    b[2 * w] = static_cast<uint8_t>(v);
    b[2 * w + 1] = static_cast<uint8_t>(v >> 8);
    if ((cancelled = Progress(s, w))) break;
  }
  Wait(s, 10);
  Cs(s, false);
  hw::PowerDown(s.hw);
  if (cancelled) {
    Message(s, T("Anulowano zadanie"), kError);
  } else {
    ReadDone(s, T("Odczyt OK   "));
  }
}

void Cat64lcVerify(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  const uint32_t words = RunWords(b);
  SetProcessGauge(s, T("Weryfikacja..."), static_cast<int>(words), GaugeColour::Green);
  s.OperationFailed = 0;
  RunStart(s, false, 10000);
  for (uint32_t w = 0; w < words; ++w) {
    Cs(s, true);
    Wait(s, 10);
    const uint16_t v = Cat64lcReadWord(s, w);
    Wait(s, 2);
    Cs(s, false);
    Wait(s, 10);
    // A high byte past the loaded data is not compared.
    const uint16_t mask = 2 * w + 1 < count ? 0xFFFF : 0x00FF;
    if ((v & mask) != (BufferWord(b, w) & mask)) {
      ReportMismatchWord(s, w, v, BufferWord(b, w));
      s.OperationFailed = 1;
      break;
    }
    if (CancelledAt(s, w)) break;
  }
  VerifyEnd(s);
}

void Cat64lcProgram(Session& s) {
  ChipBuffer& b = s.buf;
  const Cat64lcCommandSet& c = Cat64lcOf(s).Cat64lcCommands;
  const uint32_t words = RunWords(b);
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>(words), GaugeColour::Red);
  s.OperationFailed = 0;
  RunStart(s, false, 10000);
  Cs(s, true);
  Wait(s, 15);
  Cat64lcSendFrame(s, c.WriteEnable, 16);
  Wait(s, 100);
  Cs(s, false);
  Wait(s, 80);
  for (uint32_t w = 0; w < words; ++w) {
    Cs(s, true);
    Wait(s, 20);
    Cat64lcWriteWord(s, w, BufferWord(b, w));
    Wait(s, s.profile.WriteCycleTicks);
    Wait(s, 20);
    Cs(s, false);
    if (CancelledAt(s, w)) break;
  }
  // Write disable while the chip still has its supply.
  Cs(s, true);
  Wait(s, 2);
  Cat64lcSendFrame(s, c.WriteDisable, 16);
  Wait(s, s.profile.WriteCycleTicks);
  Cs(s, false);
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) ClosingVerify(s, &Cat64lcVerify);
  hw::SetControl(s.hw, hw::kC1, false);
}

}  // namespace tilvar
