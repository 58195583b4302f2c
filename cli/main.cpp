// tilvar-cli: the command line front end. Parses the arguments and hands the
// invocation to Run (run.cpp).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/run.h"
#include "cli/usage_errors.h"
#include "cli/sim_commands.h"
#include "i18n/tr.h"

using tilvar::E;
using tilvar::EN;

namespace {

// Translated where it is used, once the language is known.
constexpr const char* kExamples = EN(R"(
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
)");

// --lang is looked at before anything is printed, the help included; the
// parser checks its value later like any option's.
void ChooseLanguage(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* value = nullptr;
    if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) value = argv[i + 1];
    if (std::strncmp(argv[i], "--lang=", 7) == 0) value = argv[i] + 7;
    tilvar::Language l;
    if (value && tilvar::ParseLanguage(value, l)) tilvar::SetLanguage(l);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using tilvar::cli::Invocation;
  Invocation inv;
  ChooseLanguage(argc, argv);
  std::string lang;

  CLI::App app{E("tilvar-cli: the Tilvar chip programmer on the command line"), "tilvar-cli"};
  // CLI11's own words in the help and the error lines, in the same language.
  for (const char* label : {EN("Usage"), EN("OPTIONS"), EN("SUBCOMMAND"), EN("SUBCOMMANDS"), EN("Positionals"), EN("REQUIRED")})
    app.get_formatter()->label(label, E(label));
  app.option_defaults()->group(E("Options"));
  app.set_help_flag("-h,--help", E("print this help message and exit"));
  app.set_version_flag("--version", std::string("tilvar-cli ") + TILVAR_VERSION, E("print the version and exit"));
  const std::vector<std::string> args(argv + 1, argv + argc);
  app.failure_message([&args](const CLI::App* failed, const CLI::Error& e) {
    return "tilvar-cli: " + tilvar::cli::UsageErrorText(*failed, e, args) + "\n" + E("Run with --help for more information.") +
           "\n";
  });
  app.require_subcommand(1, 1);
  app.fallthrough();

  app.add_option("--port", inv.port,
                 E("lpt1|lpt2|lpt3 (ppdev /dev/parport0..2, else direct I/O at 0x378/0x278/0x3BC), "
                 "/dev/parportN, 0xBASE (direct I/O), sim (the virtual board)"))
      ->default_str("lpt1")
      ->type_name("PORT");
  app.add_option("--sim-image", inv.simImage,
                 E("with --port sim: the virtual chip's contents persist in this file (created erased)"))
      ->type_name("FILE");
  app.add_option("--sim-chip", inv.simChip,
                 E("with --port sim: the virtual socket holds this device's chip instead of the selected one's, or "
                   "none (an empty socket)"))
      ->type_name("DEVICE|none");
  app.add_flag("--no-id-check", inv.noIdCheck,
               E("program, erase: do not read the chip's electronic ID first (a chip whose ID is not the device's is "
                 "refused)"));
  app.add_flag("--sim-pace", inv.simPace,
               E("with --port sim: the virtual board takes as long as a parallel port (about 1 us per access)"));
  app.add_option("--trace", inv.trace,
                 E("write every port access to this file: time in ticks, register, R/W, value; a Value Change Dump "
                 "(GTKWave) when it ends in .vcd"))
      ->type_name("FILE");
  app.add_option("--device", inv.deviceOption, E("device for convert and checksum (its size is used)"))
      ->type_name("DEVICE");
  app.add_option("--offset", inv.offset, E("chip address offset, hexadecimal (0x optional)"))->type_name("HEX");
  app.add_flag("--force", inv.force,
               E("program or verify a file the checks refuse (data past the chip's end or outside it, no end record, "
               "text records under a binary name); read or convert a PIC to a binary file of its words alone"));
  app.add_option("--format", inv.format, E("the format of FILE \"-\" (standard input or output), or of an input FILE whose extension names none: bin, hex or srec"))
      ->check(CLI::IsMember({"bin", "hex", "srec"}))
      ->type_name("FORMAT");
  app.add_option("--diff", inv.diff, E("verify: write every differing byte (address, chip, file) to this file"))
      ->type_name("FILE");
  app.add_flag("--first", inv.first, E("verify: the device's own verify, which stops at the first difference"));
  app.add_option("--length", inv.lengthText, E("read, verify: at most N bytes from the offset, hexadecimal (0x optional)"))
      ->type_name("HEX");
  app.add_flag("--erase", inv.erase, E("program: erase the chip first (chips with an erase)"));
  app.add_flag("--changed", inv.changed,
               E("program: read the chip first, then write only the pages (flash: the bytes) that differ and verify "
                 "those; flash that needs a bit set again is refused (an erase is needed)"));
  app.add_flag("--dry-run", inv.dryRun,
               E("load and check the file, run the command on a virtual chip of the device and say how long it takes "
               "on a parallel port; no port is touched"));
  app.add_flag("--skip-ff", inv.skipFF, E("do not program bytes equal to 0xFF"));
  app.add_flag("--fast", inv.fast, E("fast programming mode"));
  app.add_option("--value", inv.toolValue, E("tool avr-fuse: the fuse byte to write (0x for hexadecimal)"))
      ->type_name("BYTE");
  app.add_option("--level", inv.toolValue, E("tool lock, avr-lock: the lock level or mode to apply (1 to 3)"))
      ->type_name("N");
  app.add_option("--config", inv.config, E("program of a PIC: its configuration word (0x for hexadecimal)"))
      ->type_name("WORD");
  app.add_option("--pic-id", inv.picId, E("program of a PIC: its ID, up to four hexadecimal digits"))
      ->type_name("HEX");
  app.add_flag("--json", inv.json,
               E("print the results as one JSON document on standard output (the messages go to standard error)"));
  app.add_flag("-y,--yes", inv.yes, E("answer every question yes"));
  app.add_flag("-q,--quiet", inv.quiet, E("print only errors and results"));
  app.add_option("--lang", lang, E("language of the messages: pl or en (default: from LANGUAGE, LC_ALL, LC_MESSAGES, LANG)"))
      ->check(CLI::IsMember({"pl", "en"}))
      ->type_name("LANG");
  app.add_option("--romident-dir", inv.romidentDir, E("folder of romident.rom and romident.gam (ident)"))
      ->default_str(".")
      ->type_name("DIR");

  auto* devices = app.add_subcommand("devices", E("[TEXT]  the device-menu leaves whose caption contains TEXT"));
  devices->add_option("TEXT", inv.text, E("part of a caption, or the name printed on the chip (M27C512-12)"));
  devices->add_flag("--all", inv.all, E("also the leaves not usable in this build or hidden in the window, marked"));

  struct ChipCommand {
    const char* name;
    const char* help;
    bool file;
  };
  static const ChipCommand kChip[] = {
      {"read", EN("DEVICE FILE  read the chip, save FILE (.bin/.rom, .hex, .eep, .s/.s19/.s2/.s3)"), true},
      {"program", EN("DEVICE FILE  load FILE, program it (the verify follows)"), true},
      {"verify", EN("DEVICE FILE  load FILE, compare the chip with it"), true},
      {"blank", EN("DEVICE  blank check"), false},
      {"erase", EN("DEVICE  erase the chip"), false},
      {"id", EN("DEVICE  read the chip's electronic ID"), false},
  };
  for (const auto& c : kChip) {
    auto* sub = app.add_subcommand(c.name, E(c.help));
    sub->add_option("DEVICE", inv.deviceArg, E("device caption or menu path"))->required();
    // Whether FILE is needed depends on the device (an SRAM test programs
    // without one): the run decides once the device is known.
    if (c.file) sub->add_option("FILE", inv.file, E("data file"));
    if (std::string_view(c.name) == "id")
      sub->add_flag("--expect", inv.expect, E("exit 0 only when the chip's ID is the device's (1: another chip or none)"));
  }
  auto* chain = app.add_subcommand(
      "run", E("DEVICE STEP...  a whole job: read=FILE program=FILE verify=FILE blank erase id and the device's tools "
               "(NAME or NAME=VALUE), in the order given, stopping at the first failure"));
  chain->add_option("DEVICE", inv.deviceArg, E("device caption or menu path"))->required();
  chain->add_option("STEP", inv.steps, E("the steps"))->required();
  auto* detect = app.add_subcommand(
      "detect", E("DEVICE  with the switches as DEVICE sets them, read the socket's chip ID by every family they serve "
                  "that reads it at 5 V, and list the devices that answer so"));
  detect->add_option("DEVICE", inv.deviceArg, E("device caption or menu path"))->required();
  app.add_subcommand("check", E("the programmer self-check (presence loop-back)"));
  auto* tools = app.add_subcommand("tools", E("DEVICE  the device's tool runs (lock bits, sector protection ...)"));
  tools->add_option("DEVICE", inv.deviceArg, E("device caption or menu path"))->required();
  auto* tool = app.add_subcommand("tool", E("DEVICE NAME  run one of the device's tools"));
  tool->add_option("DEVICE", inv.deviceArg, E("device caption or menu path"))->required();
  tool->add_option("NAME", inv.toolName, E("the tool's name (tilvar-cli tools DEVICE)"))->required();
  auto* convert = app.add_subcommand("convert", E("IN OUT  load IN, save OUT (size: --device's, else the bytes loaded)"));
  convert->add_option("IN", inv.file, E("input file"))->required();
  convert->add_option("OUT", inv.out, E("output file"))->required();
  auto* checksum = app.add_subcommand("checksum", E("FILE  16-bit sum and CRC-32 (of --device's size, else the bytes loaded)"));
  checksum->add_option("FILE", inv.file, E("data file"))->required();
  auto* ident = app.add_subcommand("ident", E("FILE  ROM identification (data files from --romident-dir)"));
  ident->add_option("FILE", inv.file, E("data file"))->required();

  tilvar::cli::AddSimCommands(app, inv);

  for (CLI::App* sub : app.get_subcommands({})) {
    sub->group(E("Subcommands"));
    if (CLI::Option* help = sub->get_help_ptr()) help->group(E("Options"));
  }
  app.footer(E(kExamples));  // after the subcommands: their own help stays short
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
