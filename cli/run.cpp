#include "cli/run.h"

#include <memory>

#include "cli/port_select.h"
#include "cli/terminal_ui.h"
#include "core/report.h"
#include "core/session.h"
#include "hw/trace_backend.h"
#include "sim/board.h"

namespace tilvar::cli {

namespace {

// The machine side of a run: the clock, the port backend in the session, and
// the pieces we must close or save at the end.
class Rig {
 public:
  Rig(const PortSpec& spec, TerminalUi& ui)
      : clock_(spec.kind == PortSpec::Sim ? std::unique_ptr<hw::Clock>(new hw::VirtualClock)
                                          : std::unique_ptr<hw::Clock>(new hw::RealClock)),
        spec_(spec),
        ui_(ui),
        session_(*clock_, ui) {
    ui.AttachCancelFlag(&session_.CancelRequested);
  }

  Session& session() { return session_; }
  sim::Board* board() { return board_; }

  // Opens the port (the virtual board for sim) and, with a trace path, wraps
  // it. Returns an exit code: kExitOk when the session can reach the port.
  int Open(const std::string& tracePath) {
    std::unique_ptr<hw::PortBackend> backend;
    if (spec_.kind == PortSpec::Sim) {
      auto board = std::make_unique<sim::Board>(static_cast<hw::VirtualClock&>(*clock_));
      board_ = board.get();
      backend = std::move(board);
    } else {
      hw::OpenResult r = OpenHardwarePort(spec_);
      if (!r.active) {
        ui_.PrintError("tilvar-cli: the port cannot be opened: " + r.reason);
        return kExitUnavailable;
      }
      backend = std::move(r.backend);
      if (spec_.kind == PortSpec::Lpt) session_.hw.port.cbPortChange(spec_.lptIndex);
    }
    if (!tracePath.empty()) {
      std::string error;
      auto traced = hw::TraceBackend::Open(tracePath, *clock_, backend, error);
      if (!traced) {
        ui_.PrintError("tilvar-cli: " + error);
        return kExitUsage;
      }
      trace_ = traced.get();
      backend = std::move(traced);
    }
    session_.hw.port.SetBackend(std::move(backend));
    return kExitOk;
  }

  // Writes what must outlive the run (the trace, the virtual chip's image);
  // returns false after printing what was lost.
  bool Close() {
    bool ok = true;
    if (trace_) {
      std::string error;
      if (!trace_->Finish(error)) {
        ui_.PrintError("tilvar-cli: " + error);
        ok = false;
      }
    }
    if (board_ && !board_->SaveImage()) {
      ui_.PrintError("tilvar-cli: " + board_->ImageError());
      ok = false;
    }
    return ok;
  }

 private:
  std::unique_ptr<hw::Clock> clock_;
  PortSpec spec_;
  TerminalUi& ui_;
  Session session_;
  sim::Board* board_ = nullptr;
  hw::TraceBackend* trace_ = nullptr;
};

TerminalUi::Options UiOptions(const Invocation& inv) {
  TerminalUi::Options o;
  o.quiet = inv.quiet;
  o.assumeYes = inv.yes;
  o.progress = inv.stderrIsTerminal;
  o.interactive = inv.stdinIsTerminal;
  return o;
}

int RunCheck(const Invocation& inv, const PortSpec& spec, TerminalUi& ui) {
  Rig rig(spec, ui);
  if (int code = rig.Open(inv.trace)) return code;
  const int result = CheckProgrammer(rig.session());
  const bool closed = rig.Close();
  if (result != 0) return kExitUnavailable;
  return closed ? kExitOk : kExitUsage;
}

}  // namespace

int Run(const Invocation& inv) {
  TerminalUi ui(UiOptions(inv));
  TerminalUi::InstallInterruptHandler();

  std::string error;
  const auto spec = ParsePort(inv.port, error);
  if (!spec) {
    ui.PrintError("tilvar-cli: " + error);
    return kExitUsage;
  }
  if (!inv.simImage.empty() && spec->kind != PortSpec::Sim) {
    ui.PrintError("tilvar-cli: --sim-image needs --port sim");
    return kExitUsage;
  }
  if (inv.command == "check") return RunCheck(inv, *spec, ui);
  ui.PrintError("tilvar-cli: " + inv.command + " is not available in this build");
  return kExitUsage;
}

}  // namespace tilvar::cli
