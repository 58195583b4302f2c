// Microwire EEPROMs 93Cxx, AT59Cxx and CAT35Cxx (DeviceType 8). Control bit 3
// cleared selects the chip (CS high on the pin).
#include "chips/microwire/microwire.h"
#include "chips/microwire/microwire_chips.h"
#include "chips/microwire/microwire_state.h"
#include "chips/microwire/microwire_timing.h"
#include "chips/common/run_frame.h"

namespace tilvar {

using namespace microwire_timing;

namespace {

void Select(Session& s) { wire::Select(s, kWire.lines, true); }
void Deselect(Session& s) { wire::Select(s, kWire.lines, false); }

// One instruction in its own select.
void Send(Session& s, uint32_t instruction) {
  Select(s);
  MwSendBits(s, instruction);
  Deselect(s);
}

const char* NotReadyText() { return T("Układ nie zgłasza gotowości "); }

frame::Unit UnitOf(const MicrowireCommandSet& c) { return c.WordWidth == 2 ? frame::Unit::WordLowFirst : frame::Unit::Byte; }

// One chip word (one or two bytes, the first at the lower buffer index) at unit u.
uint32_t ReadUnit(Session& s, uint32_t u) {
  const MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
  Select(s);
  Wait(s, tCSS);
  MwSendBits(s, c.READ | u);
  Wait(s, tPD0);
  uint32_t v = MwReadByte(s);
  if (c.WordWidth == 2) v |= uint32_t{MwReadByte(s)} << 8;
  Deselect(s);
  return v;
}

}  // namespace

void AdjustMicrowireCommands(MicrowireCommandSet& c, int n) {
  uint32_t* all[] = {&c.READ, &c.WRITE, &c.EWEN, &c.EWDS, &c.ERASE, &c.ERAL, &c.WRAL};
  for (uint32_t* v : all) *v = n >= 0 ? *v << n : *v >> -n;
  c.InstructionLength = 10 + n;
  c.AddressBits = 7 + n;
}

// ---------------------------------------------------------------------------
// Bus primitives

void MwSendBits(Session& s, uint32_t x) { wire::ShiftOut(s, kWire, x, MicrowireOf(s).MicrowireCommands.InstructionLength); }

void MwSendByte(Session& s, uint8_t b) { wire::ShiftOut(s, kWire, b, 8); }

uint8_t MwReadByte(Session& s) {
  hw::SetData(s.hw, kWire.lines.clock, false);
  const auto v = static_cast<uint8_t>(wire::ShiftIn(s, kWire, 8));
  hw::SetData(s.hw, kWire.lines.clock, false);
  return v;
}

bool MwEraseFirst(Session& s) {
  Select(s);
  MwSendBits(s, MicrowireOf(s).MicrowireCommands.ERASE);
  hw::StrobePulse(s.hw, tCSpulse.count);
  // DO low (status bit 7 set) while the cycle runs.
  bool busy = hw::StatusBit7(s.hw);
  for (int i = 0; busy && i < kReadyPolls; ++i) {
    Wait(s, tSVpoll);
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
  frame::ReadPlan plan{T("Odczyt...   "), T("Odczytano OK  ")};
  plan.unit = UnitOf(MicrowireOf(s).MicrowireCommands);
  frame::Read(
      s, plan, [&s] { wire::PowerUp(s, kWire.lines, tPUread); }, [&s](uint32_t u) { return ReadUnit(s, u); },
      [&s] { Deselect(s); });
}

void MwVerify(Session& s) {
  frame::VerifyPlan plan{T("Weryfikacja...")};
  plan.unit = UnitOf(MicrowireOf(s).MicrowireCommands);
  plan.sayOkInProgramRun = true;
  frame::Verify(
      s, plan, [&s] { wire::PowerUp(s, kWire.lines, tPU); }, [&s](uint32_t u) { return ReadUnit(s, u); },
      [&s] { Deselect(s); });
}

void MwProgram(Session& s) {
  const ChipBuffer& b = s.buf;
  const MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
  frame::ProgramPlan plan{T("Programowanie...")};
  plan.unit = UnitOf(c);
  // The verify follows with the chip still powered.
  plan.powerDownBeforeVerify = false;
  const auto start = [&s, &c] {
    wire::PowerUp(s, kWire.lines, tPU);
    Send(s, c.EWEN);
    if (!MwEraseFirst(s)) {
      Message(s, NotReadyText(), kError);
      return false;
    }
    Wait(s, tEWEN);
    Send(s, c.EWEN);
    Wait(s, tEWEN);
    return true;
  };
  const auto write = [&](uint32_t u) -> uint32_t {
    Select(s);
    MwSendBits(s, c.WRITE | u);
    for (int k = 0; k < c.WordWidth; ++k) MwSendByte(s, b[u * static_cast<uint32_t>(c.WordWidth) + k]);
    hw::StrobePulse(s.hw, tCSpulse.count);  // CS low starts the write
    Wait(s, tWP);
    Deselect(s);
    return 1;
  };
  frame::Program(s, plan, start, write, [&s, &c] { Send(s, c.EWDS); }, &MwVerify);
}

void MwErase(Session& s) {
  const MicrowireCommandSet& c = MicrowireOf(s).MicrowireCommands;
  hw::SetControl(s.hw, hw::kC1, true);
  Message(s, T("Kasowanie 93Cxx  "), kPlain);
  hw::SetControl(s.hw, hw::kC2, true);
  Wait(s, tPU);
  wire::PowerUp(s, kWire.lines, tPU);
  Select(s);
  MwSendBits(s, c.EWEN);
  hw::StrobePulse(s.hw, tCSpulse.count);
  Wait(s, tEWEN);
  Select(s);
  MwSendBits(s, c.ERAL);
  hw::StrobePulse(s.hw, tCSpulse.count);
  Wait(s, tERAL);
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
