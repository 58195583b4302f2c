// One invocation of tilvar-cli, after parsing: what to do, and doing it.
#pragma once
#include <string>

namespace tilvar::cli {

enum ExitCode : int {
  kExitOk = 0,
  kExitChipFailed = 1,   // mismatch, not blank, no answer, cancelled
  kExitUsage = 2,        // usage error or a bad input file
  kExitUnavailable = 3,  // port or programmer not available
};

struct Invocation {
  std::string command;       // devices, read, program, verify, blank, erase, id, check, convert, checksum, ident
  std::string deviceArg;     // DEVICE of the chip commands
  std::string deviceOption;  // --device
  std::string file;          // FILE, or IN of convert
  std::string out;           // OUT of convert
  std::string text;          // TEXT of devices
  std::string toolName;      // NAME of tool
  std::string port = "lpt1";
  std::string simImage;
  bool simPace = false;      // the virtual board at the real port's speed
  std::string trace;
  std::string offset;
  std::string romidentDir = ".";
  bool all = false;          // devices --all
  bool force = false;        // run what the checks of the input file refuse
  std::string format;        // bin, hex, srec: the format of "-"
  std::string diff;          // verify: every difference into this file
  bool first = false;        // verify: the family's verify, stopping at the first difference
  uint32_t length = 0;       // read, verify: at most this many bytes (0: all)
  bool erase = false;        // program: erase the chip first
  bool dryRun = false;       // run on the device's virtual chip and say how long a real port takes
  bool skipFF = false;
  bool fast = false;
  bool yes = false;
  bool quiet = false;
  bool stdinIsTerminal = false;
  bool stderrIsTerminal = false;
};

int Run(const Invocation& inv);

}  // namespace tilvar::cli
