// The electronic-ID check of the command line: before a program or erase,
// and id --expect.
#pragma once
#include "cli/run.h"

namespace tilvar {
struct Session;
}

namespace tilvar::cli {

class TerminalUi;
class JsonValue;

// Before a run that writes the chip: reads its ID where that is safe and
// refuses a chip whose ID is not the selected device's, or an empty socket
// (kExitChipFailed, both IDs named; out gets "id_check"). kExitOk when it matches, when the family
// has no safe ID read, or with --no-id-check.
int CheckIdBeforeWriting(Session& s, const Invocation& inv, TerminalUi& ui, JsonValue& out);

// After an ID run (id --expect): kExitOk only when the codes it read are the
// selected device's.
int ExpectId(Session& s, TerminalUi& ui, JsonValue& out);

}  // namespace tilvar::cli
