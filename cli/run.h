// One invocation of tilvar-cli, after parsing: what to do, and doing it.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tilvar {
struct Session;
}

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
  std::vector<std::string> steps;  // the steps of run
  std::string toolValue;     // tool: the value it writes (--value, --level)
  std::string config;        // program: a PIC's configuration word (--config)
  std::string picId;         // program: a PIC's ID, four hexadecimal digits (--pic-id)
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
  std::string lengthText;    // --length as given: hexadecimal
  uint32_t length = 0;       // read, verify: at most this many bytes (0: all)
  bool erase = false;        // program: erase the chip first
  bool dryRun = false;       // run on the device's virtual chip and say how long a real port takes
  bool skipFF = false;
  bool fast = false;
  bool yes = false;
  bool quiet = false;
  std::string simChip;       // --sim-chip: the virtual socket holds this device's chip, or none
  bool noIdCheck = false;    // program, erase: no electronic-ID check first
  bool expect = false;
  bool json = false;
  bool changed = false;      // program: read first, write only the pages that differ         // one JSON document of the results on standard output       // id: exit 0 only when the chip is the selected device
  bool stdinIsTerminal = false;
  bool stderrIsTerminal = false;
};

int Run(const Invocation& inv);

struct PortChoice;
class TerminalUi;
// The steps of a chain, one after another on one port and one virtual chip,
// each checked before any touches the chip, stopping at the first failure;
// words: each step as the user wrote it, for its summary line.
// One run on the port with the socket's chip (--sim-chip's on the virtual
// board, else the chip of leaf, which is selected): run(session) between
// opening and closing; its board time goes to the summary.
int WithBoard(const Invocation& inv, const PortChoice& choice, TerminalUi& ui, int leaf,
              const std::function<int(Session&)>& run);
// The leaf a device name means (the command line's lookup, its messages printed).
int FindLeaf(const std::string& name, TerminalUi& ui, int& index);

int RunSteps(const std::vector<Invocation>& steps, const std::vector<std::string>& words, const PortChoice& choice,
             TerminalUi& ui);

}  // namespace tilvar::cli
