// detect DEVICE: which chip sits in the socket, with the board's switches as
// DEVICE sets them, found by the ID reads that need no programming voltage.
#pragma once
#include "cli/port_select.h"
#include "cli/run.h"

namespace tilvar::cli {

class TerminalUi;

int RunDetect(const Invocation& inv, const PortChoice& choice, TerminalUi& ui);

}  // namespace tilvar::cli
