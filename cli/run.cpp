#include "cli/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <memory>

#include "cli/port_select.h"
#include "cli/terminal_ui.h"
#include "core/report.h"
#include "core/session.h"
#include "hw/trace_backend.h"
#include "sim/board.h"
#include "sim/factory.h"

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

  // Puts the selected device's virtual chip into the board's socket, with its
  // image file when one is named. Returns an exit code.
  int FitVirtualChip(const std::string& imagePath) {
    if (!board_) return kExitOk;
    const Session& s = session_;
    auto chip = sim::MakeVirtualChip({s.profile.DeviceType, s.profile.DeviceVariant, s.buf.FullDeviceSize});
    if (!chip) {
      ui_.PrintError("tilvar-cli: the virtual board has no chip model for " + s.controls.edDevice +
                     " yet (device family " + std::to_string(s.profile.DeviceType) + ")");
      return kExitUnavailable;
    }
    if (!imagePath.empty()) {
      std::error_code ec;
      const auto status = std::filesystem::status(imagePath, ec);
      if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) {
          ui_.PrintError("tilvar-cli: --sim-image " + imagePath + " is not a regular file");
          return kExitUsage;
        }
        // The image is rewritten at the end with the chip's size: a larger
        // file (another chip's) would lose its tail.
        const auto size = std::filesystem::file_size(imagePath, ec);
        if (!ec && size > chip->Contents().size()) {
          ui_.PrintError("tilvar-cli: --sim-image " + imagePath + " holds " + std::to_string(size) +
                         " bytes, more than the " + std::to_string(chip->Contents().size()) + " of " +
                         s.controls.edDevice + "; refusing to cut it");
          return kExitUsage;
        }
      }
    }
    board_->Fit(std::move(chip), imagePath);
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

// --offset: hexadecimal, optional 0x, nothing else on the line.
bool ParseOffset(const std::string& text, uint32_t& value) {
  std::string t = text;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
  if (t.empty() || t.size() > 8) return false;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
  return ec == std::errc() && end == t.data() + t.size();
}

std::string UpperExtension(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// The output formats a file name asks for by its extension.
bool KnownSaveExtension(const std::string& ext) {
  for (const char* e : {".BIN", ".ROM", ".HEX", ".EEP", ".S", ".S19", ".S2", ".S3"})
    if (ext == e) return true;
  return false;
}

// A file can be created at path: its folder exists and is writable, and the
// path itself is not a folder.
bool CanCreate(const std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    why = path + " is a folder";
    return false;
  }
  fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) dir = ".";
  if (!fs::is_directory(dir, ec)) {
    why = "no folder " + dir.string();
    return false;
  }
  if (access(dir.c_str(), W_OK) != 0) {
    why = "cannot write in " + dir.string();
    return false;
  }
  return true;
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
