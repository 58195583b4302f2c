// CAT64LC10/20/40 serial EEPROMs (DeviceType 32): 16-bit words, 16-bit
// instruction frames, control bit 3 set selects the chip.
#include "chips/cat64lc/cat64lc.h"
#include "chips/cat64lc/cat64lc_chips.h"
#include "chips/cat64lc/cat64lc_state.h"
#include "chips/cat64lc/cat64lc_timing.h"
#include "chips/common/run_frame.h"

namespace tilvar {

using namespace cat64lc_timing;

namespace {

void Cs(Session& s, bool on) { wire::Select(s, kWire.lines, on); }

// Deselected while the supply comes up, as the chip needs.
void PowerUp(Session& s) { wire::PowerUp(s, kWire.lines, tPU); }

// Word w in its own select, with the frame's times.
uint16_t ReadFramed(Session& s, uint32_t w, const Frame& f) {
  Cs(s, true);
  Wait(s, f.tCSS);
  const uint16_t v = Cat64lcReadWord(s, w);
  Wait(s, f.tCSH);
  Cs(s, false);
  Wait(s, f.tCS);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bus primitives

void Cat64lcSendFrame(Session& s, uint32_t frame, int bits) {
  if (bits == 16) hw::SetData(s.hw, kWire.lines.clock, false);
  wire::ShiftOut(s, kWire, frame, bits);
}

uint16_t Cat64lcReadWord(Session& s, uint32_t w) {
  const Cat64lcCommandSet& c = Cat64lcOf(s).Cat64lcCommands;
  Cat64lcSendFrame(s, c.ReadFrame | ((w << c.AddressShift) & 0xFF), 16);
  return static_cast<uint16_t>(wire::ShiftIn(s, kWire, 16));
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
  frame::ReadPlan plan{T("Odczyt...   "), T("Odczyt OK   ")};
  plan.cancelled = T("Anulowano zadanie");
  plan.unit = frame::Unit::WordLowFirst;
  frame::Read(
      s, plan, [&s] { PowerUp(s); }, [&s](uint32_t w) { return ReadFramed(s, w, kRead); },
      [&s] {
        Wait(s, tReadEnd);
        Cs(s, false);
      });
}

void Cat64lcVerify(Session& s) {
  frame::VerifyPlan plan{T("Weryfikacja...")};
  plan.unit = frame::Unit::WordLowFirst;
  frame::Verify(
      s, plan, [&s] { PowerUp(s); }, [&s](uint32_t w) { return ReadFramed(s, w, kVerify); }, [] {});
}

void Cat64lcProgram(Session& s) {
  const ChipBuffer& b = s.buf;
  const Cat64lcCommandSet& c = Cat64lcOf(s).Cat64lcCommands;
  const Ticks tWC{s.profile.WriteCycleTicks};
  frame::ProgramPlan plan{T("Programowanie...")};
  plan.unit = frame::Unit::WordLowFirst;
  const auto start = [&s, &c] {
    PowerUp(s);
    Cs(s, true);
    Wait(s, tCSSwen);
    Cat64lcSendFrame(s, c.WriteEnable, 16);
    Wait(s, tEWEN);
    Cs(s, false);
    Wait(s, tCS);
    return true;
  };
  const auto write = [&](uint32_t w) -> uint32_t {
    Cs(s, true);
    Wait(s, kWrite.tCSS);
    Cat64lcWriteWord(s, w, BufferWord(b, w));
    Wait(s, tWC);
    Wait(s, kWrite.tCSH);
    Cs(s, false);
    return 1;
  };
  // Write disable while the chip still has its supply.
  const auto finish = [&s, &c, tWC] {
    Cs(s, true);
    Wait(s, tCSSwds);
    Cat64lcSendFrame(s, c.WriteDisable, 16);
    Wait(s, tWC);
    Cs(s, false);
  };
  frame::Program(s, plan, start, write, finish, &Cat64lcVerify);
  hw::SetControl(s.hw, hw::kC1, false);
}

}  // namespace tilvar
