// tilvar-cli: the command line front end. Parses the arguments and hands the
// invocation to Run (run.cpp).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/run.h"

namespace {

constexpr const char* kExamples = R"(
Commands:
  devices [TEXT]          device-menu leaves whose caption contains TEXT
  read DEVICE FILE        read the chip into FILE (.bin/.rom, .hex, .eep, .s/.s19/.s2/.s3)
  program DEVICE FILE     program FILE into the chip (the verify follows)
  verify DEVICE FILE      compare the chip with FILE
  blank DEVICE            blank check
  erase DEVICE            erase the chip
  id DEVICE               read the electronic ID
  check                   programmer self-check
  convert IN OUT          convert a file (size: --device's, else the bytes loaded)
  checksum FILE           16-bit sum and CRC-32 (of --device's size, else the bytes loaded)
  ident FILE              ROM identification against romident.rom/.gam

DEVICE is a device-menu caption ("27C256", "24C02"), without regard to case;
where captions repeat, give the menu path ("EPROM/27Cxxx/27C256").

Examples:
  tilvar-cli devices 27C25
  tilvar-cli --port sim --sim-image chip.bin program 27C256 firmware.hex
  tilvar-cli --port /dev/parport0 read 27C256 dump.bin
  tilvar-cli --port 0xD010 --offset 4000 --yes verify 27C256 upper.bin
  tilvar-cli --port sim --trace check.vcd check
  tilvar-cli convert firmware.hex firmware.bin
  tilvar-cli --device 27C512 checksum firmware.hex

Exit codes: 0 success; 1 the chip operation failed (mismatch, not blank,
no answer, cancelled); 2 usage error or bad input file; 3 port or programmer
not available.
)";

}  // namespace

int main(int argc, char** argv) {
  using tilvar::cli::Invocation;
  Invocation inv;

  CLI::App app{"tilvar-cli: the Tilvar chip programmer on the command line", "tilvar-cli"};
  app.set_version_flag("--version", std::string("tilvar-cli ") + TILVAR_VERSION);
  app.footer(kExamples);
  app.require_subcommand(1, 1);
  app.fallthrough();

  app.add_option("--port", inv.port,
                 "lpt1|lpt2|lpt3 (ppdev /dev/parport0..2, else direct I/O at 0x378/0x278/0x3BC), "
                 "/dev/parportN, 0xBASE (direct I/O), sim (the virtual board)")
      ->default_str("lpt1");
  app.add_option("--sim-image", inv.simImage,
                 "with --port sim: the virtual chip's contents persist in this file (created erased)");
  app.add_option("--trace", inv.trace,
                 "write every port access to this file (text; a Value Change Dump when it ends in .vcd)");
  app.add_option("--device", inv.deviceOption, "device for convert and checksum (its size is used)");
  app.add_option("--offset", inv.offset, "chip address offset, hexadecimal");
  app.add_flag("--skip-ff", inv.skipFF, "do not program bytes equal to 0xFF");
  app.add_flag("--fast", inv.fast, "fast programming mode");
  app.add_flag("-y,--yes", inv.yes, "answer every question yes");
  app.add_flag("-q,--quiet", inv.quiet, "print only errors and results");
  app.add_option("--romident-dir", inv.romidentDir, "folder of romident.rom and romident.gam (ident)")
      ->default_str(".");

  auto* devices = app.add_subcommand("devices", "list the device-menu leaves whose caption contains TEXT");
  devices->add_option("TEXT", inv.text, "part of a caption");

  struct ChipCommand {
    const char* name;
    const char* help;
    bool file;
  };
  static const ChipCommand kChip[] = {
      {"read", "read the chip and save FILE", true},
      {"program", "load FILE and program it into the chip", true},
      {"verify", "load FILE and compare the chip with it", true},
      {"blank", "blank check", false},
      {"erase", "erase the chip", false},
      {"id", "read the chip's electronic ID", false},
  };
  for (const auto& c : kChip) {
    auto* sub = app.add_subcommand(c.name, c.help);
    sub->add_option("DEVICE", inv.deviceArg, "device caption or menu path")->required();
    if (c.file) sub->add_option("FILE", inv.file, "data file")->required();
  }
  app.add_subcommand("check", "programmer self-check (presence loop-back)");
  auto* convert = app.add_subcommand("convert", "load IN and save it as OUT");
  convert->add_option("IN", inv.file, "input file")->required();
  convert->add_option("OUT", inv.out, "output file")->required();
  auto* checksum = app.add_subcommand("checksum", "16-bit sum and CRC-32 of FILE");
  checksum->add_option("FILE", inv.file, "data file")->required();
  auto* ident = app.add_subcommand("ident", "ROM identification of FILE");
  ident->add_option("FILE", inv.file, "data file")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : tilvar::cli::kExitUsage;
  }
  inv.command = app.get_subcommands().front()->get_name();
  inv.stdinIsTerminal = isatty(STDIN_FILENO) != 0;
  inv.stderrIsTerminal = isatty(STDERR_FILENO) != 0;
  return tilvar::cli::Run(inv);
}
