// The six chip commands (Read, Program, Verify, Blank check, Erase, Get ID):
// their preconditions, the programmer check, the dispatch to the family
// routine, and the ending that always restores the window.
#pragma once
#include <cstdint>

#include "core/dispatch.h"
#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar {

inline constexpr const char* kNoChipText = TN("Wybierz rodzaj układu...   ");
inline constexpr const char* kNoDataText = TN("Brak danych w buforze, proszę załadować");
inline constexpr const char* kNoVerifyDataText = TN("Załaduj dane w celu weryfikacji z danymi układu");
inline constexpr const char* kCannotCheckText = TN("Nie mogę sprawdzić...   ");   // M1
inline constexpr const char* kCannotEraseText = TN("Nie mogę skasować układu");   // M2

// The buffer holds data to program or verify: loaded chip bytes, or a second
// memory's own file (an AVR's .eep), whose run writes and checks that area alone.
bool BufferHoldsData(const Session& s);

// How a command ended, for front ends that need more than the message line
// (the command line's exit code).
enum class CommandResult {
  Busy,          // another command was running: nothing done, nothing shown
  Refused,       // a precondition failed (its message shown, or silence for Blank check)
  NoProgrammer,  // the programmer check failed (its message shown)
  Dispatched,    // the table's routine, message or nothing ran
};

// True while a chip command runs. Front ends refuse (or disable) a second
// command, a chip selection, a file load and any buffer edit meanwhile; the
// commands, the selection frame and the buffer edits refuse by themselves too.
inline bool OperationInProgress(const Session& s) { return s.OperationRunning; }

// Runs one command on the selected chip.
CommandResult RunCommand(Session& s, Command c);

// The same with another routine table (tests, and front ends that wrap the
// routines); lookup gets the DeviceType and the command.
using DispatchLookup = Entry (*)(DeviceType deviceType, Command c);
CommandResult RunCommand(Session& s, Command c, DispatchLookup lookup);

// Runs a family's tool (a button outside the six commands) in the same frame:
// refused while a run is active or without a chip, the programmer check when
// the tool asks for it, the ending on every path.
struct Tool;
CommandResult RunTool(Session& s, const Tool& tool);

}  // namespace tilvar
