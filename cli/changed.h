// program --changed on the command line: the run, its refusals and its
// summary (what differed, what was written).
#pragma once
#include "cli/run.h"
#include "core/commands.h"

namespace tilvar {
struct Session;
}

namespace tilvar::cli {

class TerminalUi;
class JsonValue;

// kExitChipFailed when the read failed or the flash needs an erase first;
// result: the last run's outcome.
int ProgramChangedRun(Session& s, TerminalUi& ui, JsonValue& out, CommandResult& result);

}  // namespace tilvar::cli
