#include "cli/sim_commands.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli/run.h"
#include "cli/terminal_ui.h"
#include "core/report.h"
#include "core/session.h"
#include "hw/clock.h"
#include "i18n/tr.h"
#include "sim/board.h"
#include "sim/factory.h"

namespace tilvar::cli {

void AddSimCommands(CLI::App& app, Invocation& inv) {
  auto* erase = app.add_subcommand(
      "sim-erase", E("DEVICE  erase the virtual chip as a UV lamp does (--sim-image, else the window's image)"));
  auto* reset = app.add_subcommand("sim-reset", E("DEVICE  put a new virtual chip in place of the used one"));
  auto* fill = app.add_subcommand("sim-fill", E("DEVICE FILE  the virtual chip's contents from a raw image FILE"));
  for (CLI::App* sub : {erase, reset, fill})
    sub->add_option("DEVICE", inv.deviceArg, E("device caption or menu path"))->required();
  fill->add_option("FILE", inv.file, E("raw image, the chip's bytes from address 0"))->required();
}

bool IsSimCommand(const std::string& command) {
  return command == "sim-erase" || command == "sim-reset" || command == "sim-fill";
}

int RunSimCommand(const Invocation& inv, const PortChoice& port, TerminalUi& ui, const DeviceSelect& select) {
  if (port.kind != PortChoice::Sim) {
    ui.PrintError(Format(E("tilvar-cli: %s acts on a virtual chip: give --port sim"), inv.command.c_str()));
    return kExitUsage;
  }
  std::vector<uint8_t> bytes;
  if (inv.command == "sim-fill") {
    std::ifstream in(inv.file, std::ios::binary);
    if (!in || std::filesystem::is_directory(inv.file)) {
      ui.PrintError(Format(E("tilvar-cli: %s: no such file"), inv.file.c_str()));
      return kExitUsage;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  hw::VirtualClock clock;
  Session s(clock, ui);
  if (int code = select(s)) return code;
  const std::string name = s.record ? std::string(s.record->virtualChip) : std::string();
  auto chip = sim::MakeVirtualChip(name);
  if (!chip) {
    ui.PrintError(Format(E("tilvar-cli: the virtual board has no chip model for %s yet (device family %d)"),
                         s.controls.edDevice.c_str(), Code(s.profile.DeviceType)));
    return kExitUnavailable;
  }
  // The window's chip unless another image is named: the one the user ran.
  std::string image = inv.simImage;
  if (image.empty()) {
    const std::string folder = sim::VirtualChipFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    image = folder + "/" +
            sim::VirtualChipImageName(Code(s.profile.DeviceType), s.profile.DeviceVariant, s.buf.FullDeviceSize);
  }
  sim::Board board(clock);
  if (!board.Fit(std::move(chip), image)) {
    ui.PrintError("tilvar-cli: " + board.ImageError());
    return kExitUsage;
  }
  std::string why;
  const char* device = s.controls.edDevice.c_str();
  std::string done;
  if (inv.command == "sim-erase" && sim::EraseVirtualChip(board, name, why)) {
    done = Format(E("%s: the virtual chip is erased, as under a UV lamp (image %s)"), device, image.c_str());
  } else if (inv.command == "sim-reset" && sim::ResetVirtualChip(board, name, why)) {
    done = Format(E("%s: a new virtual chip is in the socket (image %s)"), device, image.c_str());
  } else if (inv.command == "sim-fill" && sim::FillVirtualChip(board, bytes, why)) {
    done = Format(E("%s: the virtual chip holds the file's bytes (image %s)"), device, image.c_str());
  }
  if (done.empty()) {
    ui.PrintError(Format(E("tilvar-cli: %s: %s"), inv.command.c_str(), why.c_str()));
    return inv.command == "sim-fill" ? kExitUsage : kExitChipFailed;
  }
  ui.Print(done);
  return kExitOk;
}

}  // namespace tilvar::cli
