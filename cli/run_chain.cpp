// run DEVICE STEP...: a whole job in one call, the device's commands and
// tools one after another as the steps name them.
#include "cli/run_chain.h"

#include "cli/terminal_ui.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar::cli {

namespace {

bool NeedsFile(const std::string& name) { return name == "read" || name == "program" || name == "verify"; }
bool TakesNothing(const std::string& name) { return name == "blank" || name == "erase" || name == "id"; }

}  // namespace

int RunChain(const Invocation& inv, const PortChoice& choice, TerminalUi& ui) {
  std::vector<Invocation> steps;
  for (const std::string& word : inv.steps) {
    const size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    const std::string arg = eq == std::string::npos ? std::string() : word.substr(eq + 1);
    Invocation step = inv;
    step.steps.clear();
    if (NeedsFile(name)) {
      if (arg.empty()) {
        ui.PrintError(Format(E("tilvar-cli: step %s needs its file: %s=FILE"), word.c_str(), name.c_str()));
        return kExitUsage;
      }
      step.command = name;
      step.file = arg;
    } else if (TakesNothing(name)) {
      if (eq != std::string::npos) {
        ui.PrintError(Format(E("tilvar-cli: step %s takes no value"), word.c_str()));
        return kExitUsage;
      }
      step.command = name;
    } else {
      // One of the device's tools, with its value when it takes one (lock=3).
      step.command = "tool";
      step.toolName = name;
      step.toolValue = arg;
    }
    steps.push_back(std::move(step));
  }
  return RunSteps(steps, inv.steps, choice, ui);
}

}  // namespace tilvar::cli
