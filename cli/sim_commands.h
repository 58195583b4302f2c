// The virtual chip's own actions on the command line (sim-erase, sim-reset,
// sim-fill): what the owner of a real chip does off the board.
#pragma once
#include <functional>
#include <string>

#include "cli/port_select.h"

namespace CLI {
class App;
}

namespace tilvar {
struct Session;
}

namespace tilvar::cli {

struct Invocation;
class TerminalUi;

// Adds the subcommands to the parser.
void AddSimCommands(CLI::App& app, Invocation& inv);
bool IsSimCommand(const std::string& command);
// Selects the device named on the command line into the session; an exit code.
using DeviceSelect = std::function<int(Session&)>;
int RunSimCommand(const Invocation& inv, const PortChoice& port, TerminalUi& ui, const DeviceSelect& select);

}  // namespace tilvar::cli
