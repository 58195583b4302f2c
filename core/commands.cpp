#include "core/commands.h"

#include <exception>

#include "core/family.h"
#include "core/panel_hooks.h"
#include "core/report.h"

namespace tilvar {

namespace {

}  // namespace

bool BufferHoldsData(const Session& s) {
  // The file a read saved programs back: an .eep's data is in its area.
  return s.buf.DataLength != 0 || s.buf.EepromDataLength != 0;
}

namespace {

// Step 1: the command's preconditions, in order; false when one failed (its
// message already shown).
bool Preconditions(Session& s, Command c) {
  const ChipBuffer& b = s.buf;
  switch (c) {
    case Command::Read:
    case Command::Program:
    case Command::Verify:
    case Command::Erase:
      if (b.DeviceSize == 0) {
        Message(s, T(kNoChipText), kError);
        return false;
      }
      break;
    case Command::Blank:
      return b.DeviceSize != 0;  // silent without a chip
    case Command::GetId:
      return true;
  }
  if (c == Command::Program && !BufferHoldsData(s)) {
    Message(s, T(kNoDataText), kError);
    return false;
  }
  if (c == Command::Verify && !BufferHoldsData(s)) {
    Message(s, T(kNoVerifyDataText), kError);
    return false;
  }
  return true;
}

// Step 4, on every path out of the command (an exception included): the
// progress panel goes, the tool bar comes back, the window is refreshed.
class CommandEnding {
 public:
  explicit CommandEnding(Session& s) : s_(s) { s_.OperationRunning = true; }
  ~CommandEnding() {
    // A routine that threw left the board as it was: take the voltages off.
    if (std::uncaught_exceptions() > unwinding_) hw::PowerDown(s_.hw);
    s_.ui.HideProcess();
    s_.OperationRunning = false;
    winstat(s_);
  }
  CommandEnding(const CommandEnding&) = delete;
  CommandEnding& operator=(const CommandEnding&) = delete;

 private:
  Session& s_;
  int unwinding_ = std::uncaught_exceptions();
};

// The loop-back probe before a run; serial chips are driven on lines the
// probe would disturb.
bool ProgrammerPresent(Session& s) {
  s.ProgrammerCheckResult = s.profile.SerialDevice ? 0 : CheckProgrammer(s);
  return s.ProgrammerCheckResult == 0;
}

}  // namespace

CommandResult RunCommand(Session& s, Command c) { return RunCommand(s, c, &DispatchEntry); }

CommandResult RunCommand(Session& s, Command c, DispatchLookup lookup) {
  // A command reached while another pumps messages must not touch the
  // running one's panel or port state.
  if (s.OperationRunning) return CommandResult::Busy;
  CommandEnding ending(s);

  if (!Preconditions(s, c)) return CommandResult::Refused;

  if (c != Command::Blank && !ProgrammerPresent(s)) return CommandResult::NoProgrammer;

  if (c == Command::Verify) s.VerifyAfterProgram = false;
  const Entry e = lookup(s.profile.DeviceType, c);
  switch (e.kind) {
    case Entry::Routine:
      if (e.fn) e.fn(s);
      break;
    case Entry::M1: Message(s, T(kCannotCheckText), kError); break;
    case Entry::M2: Message(s, T(kCannotEraseText), kError); break;
    case Entry::Nothing: break;
  }
  return CommandResult::Dispatched;
}

CommandResult RunTool(Session& s, const Tool& tool) {
  if (s.OperationRunning) return CommandResult::Busy;
  CommandEnding ending(s);
  if (tool.needsChip && s.buf.DeviceSize == 0) {
    Message(s, T(kNoChipText), kError);
    return CommandResult::Refused;
  }
  if (tool.programmerCheck && !ProgrammerPresent(s)) return CommandResult::NoProgrammer;
  if (tool.fn) tool.fn(s);
  return CommandResult::Dispatched;
}

}  // namespace tilvar
