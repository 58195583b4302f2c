// The values a tool or a PIC program writes, given on the command line
// (--value, --level, --config) instead of the window's settings, which stay
// the default: checked against what the chip takes before the port is
// touched, and shown back after the run.
#pragma once
#include "cli/run.h"

namespace tilvar {
struct Session;
struct Tool;
}  // namespace tilvar

namespace tilvar::cli {

class TerminalUi;
class JsonValue;

// Puts inv.toolValue into the tool's setting; kExitUsage with why when the
// tool takes no value or the chip not this one.
int ApplyToolValue(Session& s, const Invocation& inv, const Tool& tool, TerminalUi& ui, JsonValue& out);
// inv.config as a PIC's configuration word in the loaded data.
int ApplyConfigWord(Session& s, const Invocation& inv, TerminalUi& ui, JsonValue& out);
// inv.picId as a PIC's ID words in the loaded data, as the window's ID field
// puts them.
int ApplyPicId(Session& s, const Invocation& inv, TerminalUi& ui, JsonValue& out);
// After a run that completed: what was written, in words.
void ShowWrittenValue(const JsonValue& out, TerminalUi& ui);

}  // namespace tilvar::cli
