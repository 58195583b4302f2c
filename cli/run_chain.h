// run DEVICE STEP...: read=FILE, program=FILE, verify=FILE, blank, erase, id
// and the device's tools (NAME or NAME=VALUE), in the order given.
#pragma once
#include "cli/port_select.h"
#include "cli/run.h"

namespace tilvar::cli {

class TerminalUi;

int RunChain(const Invocation& inv, const PortChoice& choice, TerminalUi& ui);

}  // namespace tilvar::cli
