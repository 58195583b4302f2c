// Microwire EEPROMs 93Cxx, AT59Cxx and CAT35Cxx (DeviceType 8). Control bit 3
// cleared selects the chip (CS high on the pin).
#include "chips/microwire/microwire.h"
#include "chips/microwire/microwire_chips.h"
#include "chips/microwire/microwire_state.h"
#include "chips/common/serial_lines.h"
#include "core/run_range.h"

namespace tilvar {

using namespace serial_lines;

namespace {

void Select(Session& s) { Cs(s, false); }
void Deselect(Session& s) { Cs(s, true); }

// One instruction in its own select.
void Send(Session& s, uint32_t instruction) {
  Select(s);
  MwSendBits(s, instruction);
  Deselect(s);
}

// Status polls after a self-timed cycle: CS high, DO low while busy.
constexpr int kReadyPolls = 50;
constexpr int32_t kReadyPollTicks = 1000;

const char* NotReadyText() { return T("Układ nie zgłasza gotowości "); }

}  // namespace

void AdjustMicrowireCommands(MicrowireCommandSet& c, int n) {
  uint32_t* all[] = {&c.READ, &c.WRITE, &c.EWEN, &c.EWDS, &c.ERASE, &c.ERAL, &c.WRAL};
  for (uint32_t* v : all) *v = n >= 0 ? *v << n : *v >> -n;
  c.InstructionLength = 10 + n;
  c.AddressBits = 7 + n;
}

// ---------------------------------------------------------------------------
// Bus primitives

void MwClockBit(Session& s, int v) {
  DataIn(s, v);
  Wait(s, 2);
  Clock(s, true);
  Wait(s, 2);
  DataIn(s, 0);
  Wait(s, 2);
  Clock(s, false);
}

void MwSendBits(Session& s, uint32_t x) {
  for (int bit = MicrowireOf(s).MicrowireCommands.InstructionLength - 1; bit >= 0; --bit) MwClockBit(s, (x >> bit) & 1);
}

void MwSendByte(Session& s, uint8_t b) {
  for (int bit = 7; bit >= 0; --bit) MwClockBit(s, (b >> bit) & 1);
}

int MwReadBit(Session& s) {
  Wait(s, 2);
  Clock(s, true);
  Wait(s, 2);
  const int v = DataOut(s);
  Wait(s, 2);
  Clock(s, false);
  return v;
}

uint8_t MwReadByte(Session& s) {
  Clock(s, false);
  uint8_t v = 0;
  for (int i = 0; i < 8; ++i) v = static_cast<uint8_t>(v << 1 | MwReadBit(s));
  Clock(s, false);
  return v;
}

bool MwEraseFirst(Session& s) {
  Select(s);
  MwSendBits(s, MicrowireOf(s).MicrowireCommands.ERASE);
  hw::StrobePulse(s.hw, 5);
  // DO low (status bit 7 set) while the cycle runs.
  bool busy = hw::StatusBit7(s.hw);
  for (int i = 0; busy && i < kReadyPolls; ++i) {
    Wait(s, kReadyPollTicks);
    busy = hw::StatusBit7(s.hw);
  }
  Deselect(s);
  return !busy;
}

// ---------------------------------------------------------------------------
// Selection

void M93C_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const MicrowireChip* r = MicrowireRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
    c = {};
    s.controls.edOffset_enabled = false;
    SetBufferSize(s, chip.Bytes());
    // The table is written for a 7-bit address field.
    AdjustMicrowireCommands(c, chip.addressBits - 7);
    c.WordWidth = chip.cells == CellLayout::Bytes ? 1 : 2;
    s.profile.DeviceType = DeviceType::Microwire;
    s.profile.ChipPackage = chip.package;
    s.profile.ProgramPulseTicks = chip.programPulse.count;
    s.profile.WriteCycleTicks = chip.writeCycle.count;
    s.profile.SerialDevice = true;
    return chip.dipPattern;
  });
}

// ---------------------------------------------------------------------------
// Runs

void MwRead(Session& s) {
  ChipBuffer& b = s.buf;
  const MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
  ClearBuf(s, 1);
  SetProcessGauge(s, T("Odczyt...   "), static_cast<int>(b.DeviceSize), GaugeColour::Black);
  RunStart(s, true, 20000);
  s.OperationFailed = 0;
  for (uint32_t i = 0; i < b.DeviceSize; ++i) {
    Select(s);
    Wait(s, 1);
    MwSendBits(s, c.READ | i / static_cast<uint32_t>(c.WordWidth));
    Wait(s, 10);
    b[i] = MwReadByte(s);
    if (c.WordWidth == 2) b[++i] = MwReadByte(s);
    Deselect(s);
    if (Progress(s, i)) {
      s.OperationFailed = 1;
      break;
    }
  }
  Deselect(s);
  hw::PowerDown(s.hw);
  if (s.OperationFailed) {
    Message(s, T("Anulowano odczyt "), kError);
  } else {
    ReadDone(s, T("Odczytano OK  "));
  }
}

void MwVerify(Session& s) {
  ChipBuffer& b = s.buf;
  const MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Weryfikacja..."), static_cast<int>(count) - 1, GaugeColour::Green);
  RunStart(s, true, 30000);
  s.OperationFailed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    Select(s);
    Wait(s, 1);
    MwSendBits(s, c.READ | i / static_cast<uint32_t>(c.WordWidth));
    Wait(s, 10);
    // Both bytes of a word are read; those past the loaded data are not compared.
    bool differs = false;
    for (int k = 0; k < c.WordWidth && !differs; ++k) {
      if (k) ++i;
      const uint8_t v = MwReadByte(s);
      if (i < count && v != b[i]) {
        Deselect(s);
        ReportMismatch(s, i, 0, v);
        differs = true;
      }
    }
    if (differs) {
      s.OperationFailed = 1;
      break;
    }
    Deselect(s);
    if (CancelledAt(s, i)) break;
  }
  Deselect(s);
  hw::PowerDown(s.hw);
  // Shown also when it closes a program run.
  if (!s.OperationFailed) Message(s, T("Weryfikacja OK  "), kSuccess);
}

void MwProgram(Session& s) {
  ChipBuffer& b = s.buf;
  const MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>(count), GaugeColour::Red);
  RunStart(s, true, 30000);
  s.OperationFailed = 0;
  Send(s, c.EWEN);
  if (!MwEraseFirst(s)) {
    s.OperationFailed = 1;
    return AbortWithMessage(s, NotReadyText());
  }
  Wait(s, 3000);
  Send(s, c.EWEN);
  Wait(s, 3000);
  for (uint32_t i = 0; i < count; ++i) {
    Select(s);
    MwSendBits(s, c.WRITE | i / static_cast<uint32_t>(c.WordWidth));
    MwSendByte(s, b[i]);
    if (c.WordWidth == 2) MwSendByte(s, b[++i]);
    hw::StrobePulse(s.hw, 5);  // CS low starts the write
    Wait(s, 12000);
    Deselect(s);
    if (CancelledAt(s, i)) break;
  }
  Send(s, c.EWDS);
  if (s.OperationFailed) return hw::PowerDown(s.hw);
  ClosingVerify(s, &MwVerify);
}

void MwErase(Session& s) {
  const MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
  hw::SetControl(s.hw, hw::kC1, true);
  Message(s, T("Kasowanie 93Cxx  "), kPlain);
  hw::SetControl(s.hw, hw::kC2, true);
  Wait(s, 30000);
  RunStart(s, true, 30000);
  Select(s);
  MwSendBits(s, c.EWEN);
  hw::StrobePulse(s.hw, 5);
  Wait(s, 3000);
  Select(s);
  MwSendBits(s, c.ERAL);
  hw::StrobePulse(s.hw, 5);
  Wait(s, 30000);
  // The chip shows busy or ready while selected: an erase that never ended
  // must not pass for a done one.
  const bool busy = hw::StatusBit7(s.hw);
  Deselect(s);
  hw::PowerDown(s.hw);
  if (busy) {
    s.OperationFailed = 1;
    Message(s, NotReadyText(), kError);
    return;
  }
  // The status line ends with the result, not with the run's caption.
  Message(s, T("Kasowanie OK   "), kSuccess);
}

}  // namespace tilvar
