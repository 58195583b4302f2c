#include "cli/run.h"
#include "chips/common/cfi_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "buffer/checksum.h"
#include "cli/id_check.h"
#include "cli/json.h"
#include "cli/port_select.h"
#include "chips/common/program_changed.h"
#include "cli/changed.h"
#include "cli/detect.h"
#include "cli/run_chain.h"
#include "cli/sim_commands.h"
#include "chips/families.h"
#include "chips/common/cfi_decode.h"
#include "cli/terminal_ui.h"
#include "cli/tool_values.h"
#include "core/buffer_edits.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/differences.h"
#include "core/family.h"
#include "core/id_check.h"
#include "core/marking.h"
#include "core/load_save.h"
#include "core/report.h"
#include "core/romident_command.h"
#include "core/selection.h"
#include "core/session.h"
#include "hw/trace_backend.h"
#include "i18n/tr.h"
#include "sim/board.h"
#include "sim/factory.h"

namespace tilvar::cli {

namespace {

// The machine side of a run: the clock, the port backend in the session, and
// the pieces we must close or save at the end.
class Rig {
 public:
  Rig(const PortChoice& choice, TerminalUi& ui)
      : clock_(choice.kind == PortChoice::Sim ? std::unique_ptr<hw::Clock>(new hw::VirtualClock)
                                          : std::unique_ptr<hw::Clock>(new hw::RealClock)),
        choice_(choice),
        ui_(ui),
        session_(*clock_, ui) {
    ui.AttachCancelFlag(&session_.CancelRequested);
  }

  Session& session() { return session_; }
  sim::Board* board() { return board_; }
  // The clock's time in seconds (virtual time on the virtual board, which is
  // what the run takes on a real port).
  double Seconds() const { return static_cast<double>(clock_->Counter()) / static_cast<double>(clock_->Frequency()); }

  // Opens the port (the virtual board for sim) and, with a trace path, wraps
  // it. Returns an exit code: kExitOk when the session can reach the port.
  int Open(const std::string& tracePath) {
    if (open_) return kExitOk;  // a chain of runs keeps its port
    open_ = true;
    std::unique_ptr<hw::PortBackend> backend;
    if (choice_.kind == PortChoice::Sim) {
      auto board = std::make_unique<sim::Board>(static_cast<hw::VirtualClock&>(*clock_));
      board_ = board.get();
      board_->SetPaced(choice_.paced);
      backend = std::move(board);
    } else {
      hw::OpenResult r = OpenHardwarePort(choice_);
      if (!r.active) {
        ui_.PrintError(Format(E("tilvar-cli: the port cannot be opened: %s"), r.reason.c_str()));
        return kExitUnavailable;
      }
      backend = std::move(r.backend);
      hw::Port& port = session_.hw.port;
      if (choice_.kind == PortChoice::Lpt) port.cbPortChange(choice_.lptIndex);
      if (choice_.kind == PortChoice::DirectIo) {
        port.DataPort = choice_.base;
        port.StatusPort = choice_.base + 1u;
        port.ControlPort = choice_.base + 2u;
      }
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
  int FitVirtualChip(const std::string& imagePath, sim::SocketChoice socket = {}) {
    if (!board_ || fitted_) return kExitOk;
    fitted_ = true;  // the chip stays in the socket for every run of a chain
    const Session& s = session_;
    if (socket.Empty()) return kExitOk;
    auto chip = sim::MakeSocketChip(s.record ? s.record->virtualChip : "", socket);
    if (!chip) {
      ui_.PrintError(Format(E("tilvar-cli: the virtual board has no chip model for %s yet (device family %d)"),
                            s.controls.edDevice.c_str(), Code(s.profile.DeviceType)));
      return kExitUnavailable;
    }
    if (!imagePath.empty()) {
      std::error_code ec;
      const auto status = std::filesystem::status(imagePath, ec);
      if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) {
          ui_.PrintError(Format(E("tilvar-cli: --sim-image %s is not a regular file"), imagePath.c_str()));
          return kExitUsage;
        }
      }
    }
    // A run whose chip could not be kept afterwards is refused before it starts.
    if (std::string why; !imagePath.empty() && !sim::Board::ImageWritable(imagePath, why)) {
      ui_.PrintError(Format(E("tilvar-cli: --sim-image %s cannot be written: %s"), imagePath.c_str(), why.c_str()));
      return kExitUsage;
    }
    if (!board_->Fit(std::move(chip), imagePath)) {
      ui_.PrintError("tilvar-cli: " + board_->ImageError());
      return kExitUsage;
    }
    return kExitOk;
  }

  // Writes what must outlive the run (the trace, the virtual chip's image);
  // returns false after printing what was lost.
  bool Close() {
    if (held_) return true;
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
    if (const std::string fault = session_.hw.port.Backend().Fault(); !fault.empty()) {
      ui_.PrintError("tilvar-cli: " + fault);
      ok = false;
    }
    return ok;
  }

 private:
  std::unique_ptr<hw::Clock> clock_;
  PortChoice choice_;
  TerminalUi& ui_;
  Session session_;
  sim::Board* board_ = nullptr;
  hw::TraceBackend* trace_ = nullptr;
  bool open_ = false, fitted_ = false, held_ = false;

 public:
  // While held, Close does nothing: the runs of a chain share the port, the
  // trace and the virtual chip, closed once after the last.
  void Hold(bool on) { held_ = on; }
};

TerminalUi::Options UiOptions(const Invocation& inv) {
  TerminalUi::Options o;
  o.quiet = inv.quiet;
  o.assumeYes = inv.yes;
  o.progress = inv.stderrIsTerminal;
  o.interactive = inv.stdinIsTerminal;
  return o;
}

// --offset and --length: hexadecimal, optional 0x, nothing else.
bool ParseHex(const std::string& text, uint32_t& value) {
  std::string t = text;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
  if (t.empty() || t.size() > 8) return false;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
  return ec == std::errc() && end == t.data() + t.size();
}

// The output formats a file name can ask for by its extension.
bool KnownSaveExtension(const std::string& path) {
  const std::string ext = FileExtensionUpper(path);
  return InputFormatFor(path) != InputFormat::Binary || ext == ".BIN" || ext == ".ROM";
}

// A file can be written at path as the save writes it (a new file in its
// folder, renamed over the old): tried, not guessed from the modes, so that
// a read is never run for a file that cannot be kept. why: the reason.
bool CanCreate(const std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    why = SystemReason(EISDIR);
    return false;
  }
  if (fs::exists(path, ec) && (!fs::is_regular_file(path, ec) || access(path.c_str(), W_OK) != 0)) {
    why = SystemReason(fs::is_regular_file(path, ec) ? EACCES : EINVAL);
    return false;
  }
  fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) dir = ".";
  const std::string probe = (dir / (".tilvar-probe-" + std::to_string(getpid()))).string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = SystemReason(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// The output's format against the chip: an .eep file holds an AVR's EEPROM
// area (for any other chip it would be empty); a binary file holds a PIC's
// program words only, so its configuration word, IDs and data EEPROM would
// be lost without a word (--force writes the words all the same).
int CheckOutputForChip(const Session& s, const Invocation& inv, const std::string& path, TerminalUi& ui) {
  if (FileExtensionUpper(path) == ".EEP" && s.profile.DeviceType != DeviceType::Avr) {
    ui.PrintError(Format(E("tilvar-cli: %s: an .eep file holds an AVR's EEPROM area; choose another format"), path.c_str()));
    return kExitUsage;
  }
  const SaveFormat format = SaveFormatFor(path);
  if (s.profile.PicMode && path != "-" && !inv.force && (format == SaveFormat::Bin || format == SaveFormat::Rom)) {
    ui.PrintError(Format(E("tilvar-cli: %s: a binary file holds only the program words of %s, not its configuration "
                           "word, IDs or data EEPROM; name it .hex or .srec (--force writes the words)"),
                         path.c_str(), s.controls.edDevice.c_str()));
    return kExitUsage;
  }
  return kExitOk;
}

// The output file's name check for read and convert.
int CheckOutput(const std::string& path, TerminalUi& ui) {
  if (path == "-") return kExitOk;  // standard output, in --format's format
  if (!KnownSaveExtension(path)) {
    ui.PrintError(Format(
        E("tilvar-cli: %s: the extension names no format (.bin, .rom, .hex, .ihx, .eep, .srec, .mot, .s, .s19, .s28, .s37)"),
        path.c_str()));
    return kExitUsage;
  }
  std::string why;
  if (!CanCreate(path, why)) {
    ui.PrintError(Format(E("tilvar-cli: %s cannot be written: %s"), path.c_str(), why.c_str()));
    return kExitUsage;
  }
  return kExitOk;
}

std::string Describe(const Catalogue& c, int index) { return "\"" + c.Path(index, true) + "\""; }

// A name as captions are compared: blanks dropped, lower case.
std::string NameKey(std::string_view text) {
  std::string k;
  for (char ch : text)
    if (ch != ' ') k += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return k;
}

// The leaf a device name means, or an exit code with the candidates printed.
int FindDevice(const std::string& name, TerminalUi& ui, int& index) {
  const Catalogue& c = Catalogue::Get();
  LeafLookup found = c.Find(name);
  if (!found.Found()) {
    // A caption naming several parts ("27C4096, 27C240") is meant by each of them.
    const std::string want = NameKey(name);
    std::vector<int> named;
    for (int i : found.candidates) {
      std::string_view caption = c.At(i).caption;
      for (size_t start = 0; start <= caption.size();) {
        const size_t comma = std::min(caption.find(',', start), caption.size());
        if (NameKey(caption.substr(start, comma - start)) == want) {
          named.push_back(i);
          break;
        }
        start = comma + 1;
      }
    }
    if (named.size() == 1) found.index = named.front();
  }
  bool byMarking = false;
  if (!found.Found()) {
    // The name printed on the chip: maker prefix, speed and package suffixes.
    const auto marked = FindByMarking(c, name);
    std::vector<int> best, ranked;
    for (const MarkingMatch& m : marked) {
      if (m.rank == marked.front().rank) best.push_back(m.index);
      ranked.push_back(m.index);
    }
    if (best.size() == 1) {
      found.index = best.front();
      byMarking = true;
    } else if (!best.empty()) {
      ui.PrintError(Format(E("tilvar-cli: ambiguous device \"%s\"; give the menu path of one of (closest first):"), name.c_str()));
      for (size_t k = 0; k < ranked.size() && k < 12; ++k) ui.PrintError("  " + c.Path(ranked[k], true));
      return kExitUsage;
    }
  }
  if (!found.Found()) {
    if (const std::vector<int> near = NearestByName(c, name, 6); found.candidates.empty() && !near.empty()) {
      ui.PrintError(Format(E("tilvar-cli: unknown device \"%s\"; the nearest names:"), name.c_str()));
      for (int i : near) ui.PrintError("  " + c.Path(i, true));
    } else if (found.candidates.empty()) {
      ui.PrintError(Format(E("tilvar-cli: unknown device \"%s\" (tilvar-cli devices lists them)"), name.c_str()));
    } else {
      // Ambiguous when every candidate carries the name itself as its caption.
      const std::string last = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
      bool ambiguous = true;
      for (int i : found.candidates) ambiguous = ambiguous && NameKey(c.At(i).caption) == NameKey(last);
      ui.PrintError(Format(ambiguous ? E("tilvar-cli: ambiguous device \"%s\"; give the menu path of one of:")
                                      : E("tilvar-cli: unknown device \"%s\"; did you mean one of:"),
                           name.c_str()));
      for (int i : found.candidates) ui.PrintError("  " + c.Path(i, true));
    }
    return kExitUsage;
  }
  index = found.index;
  if (byMarking) ui.PrintError(Format(E("tilvar-cli: %s is %s"), name.c_str(), Describe(c, index).c_str()));
  const MenuEntry& e = c.At(index);
  if (e.Inert()) {
    ui.PrintError(Format(E("tilvar-cli: %s selects nothing (an inert menu entry)"), Describe(c, index).c_str()));
    return kExitUsage;
  }
  if (!c.Reachable(index)) {
    // A hidden group's leaf is as usable as any on the board: named by its
    // menu path it runs; a disabled one never does.
    if (!c.Hidden(index)) {
      ui.PrintError(Format(E("tilvar-cli: %s is disabled in the device menu"), Describe(c, index).c_str()));
      return kExitUsage;
    }
    if (name.find('/') == std::string::npos) {
      ui.PrintError(Format(E("tilvar-cli: %s is in a hidden menu group: name it by its menu path \"%s\""),
                           Describe(c, index).c_str(), c.Path(index, true).c_str()));
      return kExitUsage;
    }
  }
  if (!HandlerFunction(e.handler)) {
    ui.PrintError(Format(E("tilvar-cli: %s: its family (%s) is not supported by this build yet"),
                         Describe(c, index).c_str(), std::string(HandlerName(e.handler)).c_str()));
    return kExitUsage;
  }
  return kExitOk;
}

// Selects the leaf as a click in the device menu does.
int SelectDevice(Session& s, int index, TerminalUi& ui) {
  const Catalogue& c = Catalogue::Get();
  if (!ChooseLeaf(s, index, /*withHidden=*/true)) {
    ui.PrintError(Format(E("tilvar-cli: %s cannot be selected"), Describe(c, index).c_str()));
    return kExitUsage;
  }
  if (ui.Refused()) return kExitUsage;
  if (!s.record || s.buf.FullDeviceSize == 0) {
    // An item without a chip keeps the previous chip, and a fresh session has none.
    ui.PrintError(Format(E("tilvar-cli: %s selects no chip"), Describe(c, index).c_str()));
    return kExitUsage;
  }
  return kExitOk;
}

// The format --format names for "-" (standard input or output).
bool StreamFormat(const std::string& name, InputFormat& format) {
  if (name == "bin") format = InputFormat::Binary;
  else if (name == "hex") format = InputFormat::Hex;
  else if (name == "srec") format = InputFormat::SRecords;
  else return false;
  return true;
}

int LoadInput(Session& s, const Invocation& inv, const std::string& path, TerminalUi& ui) {
  const int before = ui.Errors();
  bool ok = false;
  if (path == "-") {
    InputFormat format;
    if (!StreamFormat(inv.format, format)) {
      ui.PrintError(E("tilvar-cli: reading standard input needs --format bin|hex|srec"));
      return kExitUsage;
    }
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
      bytes.append(chunk, n);
      if (bytes.size() > ChipBuffer::kSize * 4ull) break;  // more text than a 4 MiB buffer can take
    }
    ok = LoadData(s, Input::Memory(bytes, "-"), format).ok;
  } else {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      ui.PrintError(Format(E("tilvar-cli: %s: is a folder, not a file"), path.c_str()));
      return kExitUsage;
    }
    if (!std::filesystem::exists(path, ec)) {
      ui.PrintError(Format(E("tilvar-cli: %s: no such file"), path.c_str()));
      return kExitUsage;
    }
    // A name whose extension names no format is not guessed to be binary:
    // the same name is refused as an output.
    InputFormat format = InputFormatFor(path);
    if (!KnownSaveExtension(path) && !inv.format.empty()) {
      StreamFormat(inv.format, format);  // the option takes bin, hex or srec only
    } else if (!KnownSaveExtension(path)) {
      ui.PrintError(Format(E("tilvar-cli: %s: the extension names no format (.bin, .rom, .hex, .ihx, .eep, .srec, "
                             ".mot, .s, .s19, .s28, .s37); give --format bin|hex|srec"),
                           path.c_str()));
      return kExitUsage;
    }
    ok = LoadData(s, Input::File(path), format).ok;
    s.controls.files = FolderOf(path);
    s.SaveDialogFileName = path;
  }
  if (!ok || ui.Errors() != before) {
    // The status line's message says what; this says where.
    if (!s.LastLoadDetail.empty()) ui.PrintError("tilvar-cli: " + s.LastLoadDetail);
    return kExitUsage;
  }
  return kExitOk;
}

// The first bytes of a file read as binary look like text records: a ":"
// and hex digits (Intel HEX) or "S0".."S9" and hex digits (S-records).
const char* RecordTextIn(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  char head[80];
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  std::string_view line(head, n);
  line = line.substr(0, std::min(line.find('\n'), line.size()));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto hexDigits = [](std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  };
  if (line.size() >= 11 && line[0] == ':' && hexDigits(line.substr(1))) return "Intel HEX";
  if (line.size() >= 10 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9' && hexDigits(line.substr(2)))
    return "S-record";
  return nullptr;
}

// What the command line refuses of a loaded file before the port is touched
// (--force runs it all the same): data past the chip's end or wholly outside
// it, a text file cut short before its end record, text records read as binary.
int CheckLoadedFile(const Session& s, const Invocation& inv, TerminalUi& ui) {
  const LoadResult& r = s.LastLoad;
  const std::string& file = inv.file;
  const char* force = E("; --force runs it all the same");
  std::vector<std::string> problems;
  const bool text = s.LastLoadFormat == InputFormat::Hex || s.LastLoadFormat == InputFormat::SRecords;
  if (text && !r.endRecord) {
    problems.push_back(s.LastLoadFormat == InputFormat::Hex
                           ? Format(E("%s has no end record (:00000001FF): the file may be cut short"), file.c_str())
                           : Format(E("%s has no termination record (S7, S8 or S9): the file may be cut short"),
                                    file.c_str()));
  }
  if (s.LastLoadFormat == InputFormat::Binary && file != "-") {
    if (const char* kind = RecordTextIn(file))
      problems.push_back(Format(E("%s holds %s text, but its extension reads it as binary (name it .hex or .srec)"),
                                file.c_str(), kind));
  }
  // A PIC's binary file is its program words: bytes past them would land in
  // the buffer's ID, configuration or unused areas, not in the chip's memory.
  if (s.profile.PicMode && s.LastLoadFormat == InputFormat::Binary && s.buf.DataLength > 2ull * s.buf.DeviceSize) {
    problems.push_back(Format(E("%s: its 0x%X bytes are more than the 0x%X bytes of %s's program words"), file.c_str(),
                              s.buf.DataLength, 2 * s.buf.DeviceSize, s.controls.edDevice.c_str()));
  }
  // Data no memory of the chip holds (the family says where its memories lie).
  if (const DataOutside d = DataOutsideChip(s); d.any) {
    const auto first = static_cast<unsigned long long>(d.first), last = static_cast<unsigned long long>(d.last);
    const uint32_t offset = s.buf.BufferOffset;
    const uint32_t room = d.areas.empty() ? 0 : d.areas.front().size;
    const std::string chip =
        Format(E("%s (0x%X bytes%s)"), s.controls.edDevice.c_str(), s.buf.FullDeviceSize,
               offset ? Format(E(", 0x%llX from the offset"), static_cast<unsigned long long>(room)).c_str() : "");
    if (d.areas.size() > 1) {
      problems.push_back(Format(E("%s: its data at 0x%llX to 0x%llX lies outside the memories of %s (%s)"), file.c_str(),
                                first, last, s.controls.edDevice.c_str(), AreasText(d.areas).c_str()));
    } else if (d.entirely) {
      problems.push_back(
          Format(E("%s: its data (0x%llX to 0x%llX) lies entirely outside %s"), file.c_str(), first, last, chip.c_str()));
    } else {
      problems.push_back(Format(E("%s: its data reaches 0x%llX, past the end of %s"), file.c_str(), last, chip.c_str()));
    }
  }
  for (const std::string& p : FamilyFileProblems(s)) problems.push_back(file + ": " + p);
  if (problems.empty()) return kExitOk;
  for (const std::string& p : problems) ui.PrintError("tilvar-cli: " + p + (inv.force ? E(" (--force: going on)") : force));
  return inv.force ? kExitOk : kExitUsage;
}

// base: the file address of the first byte (a read from an offset keeps its
// chip addresses in HEX and S-records).
int Save(Session& s, const Invocation& inv, const std::string& path, uint32_t size, TerminalUi& ui, uint32_t base = 0) {
  if (path == "-") {
    InputFormat format;
    if (!StreamFormat(inv.format, format)) {
      ui.PrintError(E("tilvar-cli: writing standard output needs --format bin|hex|srec"));
      return kExitUsage;
    }
    const SaveFormat f = format == InputFormat::Hex        ? SaveFormat::Hex
                         : format == InputFormat::SRecords ? SaveFormat::SRecord
                                                           : SaveFormat::Bin;
    std::string bytes;
    const char* extension = "";
    FormatBufferFile(s.buf, SaveLayoutOf(s, size, base), f, {}, bytes, extension);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
      // A reader that went away (a broken pipe) cancels the run, as its
      // signal does during a chip run: every command exits 1 for it.
      if (errno == EPIPE || TerminalUi::Interrupted()) return kExitChipFailed;
      ui.PrintError(E("tilvar-cli: writing standard output failed"));
      return kExitUsage;
    }
    return kExitOk;
  }
  // The name as given: a script that asked for out.s28 finds out.s28.
  const FileResult r = SaveFileAsNamed(s, path, size, base);
  if (!r) {
    ui.PrintError(r.reason.empty() ? Format(E("tilvar-cli: %s was not written"), path.c_str())
                                   : Format(E("tilvar-cli: %s was not written: %s"), path.c_str(), r.reason.c_str()));
    return kExitUsage;
  }
  return kExitOk;
}

// A read whose file could not be written: its data kept elsewhere, and where.
void Rescue(Session& s, const std::string& path, uint32_t size, uint32_t base, TerminalUi& ui) {
  if (path == "-") return;
  const FileResult kept = SaveRescue(s, path, size, base);
  if (kept) {
    ui.PrintError(Format(E("tilvar-cli: the chip's contents are kept in %s"), kept.path.c_str()));
  } else {
    ui.PrintError(E("tilvar-cli: the chip's contents could not be kept anywhere"));
  }
}

// Which command a name means.
Command ChipCommand(const std::string& name) {
  if (name == "read") return Command::Read;
  if (name == "program") return Command::Program;
  if (name == "verify") return Command::Verify;
  if (name == "blank") return Command::Blank;
  if (name == "erase") return Command::Erase;
  return Command::GetId;
}

// The questions this run will ask for certain: without a terminal and without
// --yes it is refused before anything touches the chip. Questions not
// foreseen are refused when they come, and the run is cancelled.
int ForeseeQuestions(const Invocation& inv, const std::vector<Question>& questions, TerminalUi& ui) {
  if (inv.yes) return kExitOk;
  for (const Question& q : questions) {
    if (!inv.stdinIsTerminal) {
      ui.PrintError(q.text);
      ui.PrintError(E("tilvar-cli: this run asks the question above: run it on a terminal or pass --yes"));
      return kExitUsage;
    }
    // Asked before the port is touched: a missing answer then costs nothing.
    if (q.exact && !ui.AskAhead(q.text) && !TerminalUi::Interrupted()) return kExitUsage;
  }
  return kExitOk;
}

// Characters as a terminal shows them (UTF-8 continuation bytes take no column).
size_t Columns(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string PadTo(const std::string& text, size_t width) {
  const size_t used = Columns(text);
  return used >= width ? text : text + std::string(width - used, ' ');
}

// The CFI answer the ID run captured, as the window's CFI panel shows it.
void PrintCfi(const Session& s, TerminalUi& ui) {
  const CfiGrid grid = DecodeCfi(CfiOf(s).CfiData);
  const auto line = [&ui](const std::array<std::string, kCfiGridColumns>& row) {
    ui.Print(PadTo(row[0], 62) + PadTo(row[1], 7) + PadTo(row[2], 6) + row[3]);
  };
  line(grid[0]);
  for (const auto& row : CfiRows(grid)) line(row);
}

void PrintIdPanel(const IdPanel& p, TerminalUi& ui) {
  // The labels padded to one column whatever their language.
  const char* labels[] = {E("manufacturer:"), E("device:"), E("lock:"), E("boot block:")};
  size_t width = 0;
  for (const char* l : labels) width = std::max(width, Columns(l));
  const auto line = [&](const char* label, const std::string& code, const std::string& name) {
    if (!code.empty() || !name.empty()) ui.Print(PadTo(label, width) + code + name);
  };
  line(labels[0], p.edManufacID, p.edManufacName);
  line(labels[1], p.edDeviceID, p.edDeviceName);
  if (p.edLockbitVisible) line(labels[2], p.edLockbit, "");
  if (p.edBootBlockIDVisible) line(labels[3], p.edBootBlockID, "");
}

// A family's own ID panel (the PIC device-ID word), line by line.
void PrintExtraIdPanel(const ExtraIdPanel& p, TerminalUi& ui) {
  size_t width = 0;
  for (const auto& [label, text] : p.lines) width = std::max(width, Columns(label));
  for (const auto& [label, text] : p.lines) ui.Print(PadTo(label, width) + text);
}

std::string SizeText(uint32_t size, bool words) {
  if (size == 0) return "-";
  const char* unit = words ? E(" words") : " B";
  if (!words && size % (1u << 20) == 0) return Format("%u MiB", size >> 20);
  if (!words && size % 1024 == 0) return Format("%u KiB", size >> 10);
  return Format("%u%s", size, unit);
}

int RunDevices(const Invocation& inv, TerminalUi& ui) {
  const Catalogue& c = Catalogue::Get();
  std::vector<int> list;
  const std::string want = NameKey(inv.text);
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    const int index = static_cast<int>(i);
    if (!e.IsLeaf()) continue;
    const bool usable = !e.Inert() && c.Reachable(index) && HandlerFunction(e.handler);
    if (!usable && !inv.all) continue;
    if (!want.empty() && NameKey(e.caption).find(want) == std::string::npos) continue;
    list.push_back(index);
  }
  if (list.empty() && !inv.text.empty()) {
    // The name printed on a chip ("M27C512-12") finds its leaves too.
    for (const MarkingMatch& m : FindByMarking(c, inv.text)) {
      const MenuEntry& e = c.At(m.index);
      if (inv.all || (!e.Inert() && c.Reachable(m.index) && HandlerFunction(e.handler))) list.push_back(m.index);
    }
  }
  if (list.empty()) {
    if (const std::vector<int> near = NearestByName(c, inv.text, 6); !near.empty()) {
      ui.PrintError(Format(E("tilvar-cli: no device matches \"%s\"; the nearest names:"), inv.text.c_str()));
      for (int i : near) ui.PrintError("  " + c.Path(i, true));
      return kExitUsage;
    }
    ui.PrintError(Format(inv.all ? E("tilvar-cli: no device matches \"%s\"")
                                 : E("tilvar-cli: no device matches \"%s\" (devices --all lists those not usable yet too)"),
                         inv.text.c_str()));
    return kExitUsage;
  }
  // Menu path, caption (quoted: its blanks are part of it), size, and why a
  // leaf cannot be used when it cannot.
  hw::VirtualClock clock;
  SilentUi silent;
  size_t pathWidth = 0, captionWidth = 0;
  for (int i : list) {
    pathWidth = std::max(pathWidth, Columns(c.Path(i, true)));
    captionWidth = std::max(captionWidth, Columns(T(c.At(i).caption.c_str())) + 2);
  }
  for (int i : list) {
    const MenuEntry& e = c.At(i);
    std::string size = "-", why;
    if (e.Inert()) {
      why = E("selects nothing");
    } else if (!HandlerFunction(e.handler)) {
      why = E("not in this build yet");
    } else {
      Session scratch(clock, silent);
      if (Select(scratch, e.handler, c.Item(i)) && scratch.record)
        size = SizeText(scratch.buf.FullDeviceSize, scratch.profile.PicMode);
    }
    if (!c.Reachable(i)) {
      bool hidden = false;
      for (int g = i; g >= 0; g = c.At(g).parent) hidden = hidden || !c.At(g).visible;
      const std::string where = hidden ? E("hidden in the window") : E("disabled in the window");
      why = why.empty() ? where : why + ", " + where;
    }
    JsonValue leaf;
    leaf["path"] = c.Path(i, true);
    leaf["caption"] = std::string(T(e.caption.c_str()));
    leaf["size"] = size;
    leaf["usable"] = why.empty();
    if (!why.empty()) leaf["why"] = why;
    Summary()["devices"].Push(std::move(leaf));
    ui.Print(PadTo(c.Path(i, true), pathWidth + 2) + PadTo("\"" + std::string(T(e.caption.c_str())) + "\"", captionWidth + 2) + PadTo(size, 11) +
             (why.empty() ? "" : "(" + why + ")"));
  }
  return kExitOk;
}

int RunCheck(const Invocation& inv, const PortChoice& choice, TerminalUi& ui) {
  Rig rig(choice, ui);
  if (int code = rig.Open(inv.trace)) return code;
  const int result = CheckProgrammer(rig.session());
  const bool closed = rig.Close();
  if (result != 0) return kExitUnavailable;
  return closed ? kExitOk : kExitUsage;
}

// "about 3 min 56 s (236 s)", "about 9.63 s", "under a second (0.190 s)":
// the seconds to three figures, so the estimate can be held to the run's.
std::string DurationText(double seconds) {
  const std::string exact = Format(seconds < 1 ? "%.3f s" : seconds < 100 ? "%.3g s" : "%.0f s", seconds);
  if (seconds < 1) return Format(E("under a second (%s)"), exact.c_str());
  const long total = std::lround(seconds);
  const long h = total / 3600, m = total / 60 % 60, sec = total % 60;
  if (h > 0) return Format(E("about %s (%s)"), Format("%ld h %ld min %ld s", h, m, sec).c_str(), exact.c_str());
  if (m > 0) return Format(E("about %s (%s)"), Format("%ld min %ld s", m, sec).c_str(), exact.c_str());
  return Format(E("about %s"), exact.c_str());
}

// Every byte of the file against the chip read whole: the first 16
// differences, how many in how many ranges, the whole list with --diff.
int ReportDifferences(Session& s, const Invocation& inv, const ChipBuffer& file, const std::vector<CompareRange>& ranges,
                      TerminalUi& ui, JsonValue& out) {
  const Differences d = CompareWithChip(s.buf, file, ranges);
  const uint32_t differ = static_cast<uint32_t>(d.bytes.size()), runs = d.ranges;
  out["differing_bytes"] = differ;
  out["differing_ranges"] = runs;
  JsonValue& all = out["differences"] = JsonValue::MakeArray();
  for (const ByteDifference& b : d.bytes) {
    JsonValue one;
    one["address"] = Hex(b.address, 6);
    one["chip"] = Hex(b.chip);
    one["file"] = Hex(b.buffer);
    all.Push(std::move(one));
  }
  std::string list;
  std::vector<std::string> shown;
  for (const ByteDifference& b : d.bytes) {
    if (shown.size() >= 16 && inv.diff.empty()) break;
    std::string line = Format("0x%06X  chip 0x%02X  file 0x%02X", b.address, b.chip, b.buffer);
    if (shown.size() < 16) shown.push_back(line);
    if (!inv.diff.empty()) list += line + "\n";
  }
  if (!inv.diff.empty()) {
    std::FILE* f = std::fopen(inv.diff.c_str(), "w");
    const bool written = f && std::fwrite(list.data(), 1, list.size(), f) == list.size();
    if (!f || std::fclose(f) != 0 || !written) {
      ui.PrintError(Format(E("tilvar-cli: --diff %s could not be written"), inv.diff.c_str()));
      if (differ == 0) return kExitUsage;
    }
  }
  if (differ == 0) {
    ui.Message(T("Weryfikacja OK  "), kSuccess);
    return kExitOk;
  }
  for (const std::string& line : shown) ui.PrintError(line);
  ui.PrintError(Format(E("%u bytes differ in %u ranges"), differ, runs));
  return kExitChipFailed;
}

// A command the device does not offer (nor --erase without an erase) is
// refused before the port or any file is touched, with the device's own
// answer where it has one.
int RefuseWhatIsNotOffered(Session& s, const Invocation& inv, Command command, TerminalUi& ui) {
  const Entry entry = DispatchEntry(s.profile.DeviceType, command);
  if (entry.kind == Entry::Routine && entry.fn) {
    const Entry erase = DispatchEntry(s.profile.DeviceType, Command::Erase);
    if (!inv.erase || (erase.kind == Entry::Routine && erase.fn)) return kExitOk;
    ui.PrintError(Format(E("tilvar-cli: %s has no erase: program it without --erase"), s.controls.edDevice.c_str()));
    return kExitUsage;
  }
  if (entry.kind == Entry::M1) {
    ui.Message(T(kCannotCheckText), kError);
  } else if (entry.kind == Entry::M2) {
    ui.Message(T(kCannotEraseText), kError);
  } else {
    ui.PrintError(Format(E("tilvar-cli: %s does nothing for %s"), inv.command.c_str(), s.controls.edDevice.c_str()));
  }
  return kExitUsage;
}

// --sim-chip: the chip the virtual socket holds instead of the selected one.
int SocketChip(const Invocation& inv, TerminalUi& ui, sim::SocketChoice& socket) {
  if (inv.simChip.empty()) return kExitOk;
  if (inv.simChip == sim::kEmptySocket) {
    if (!inv.simImage.empty()) {
      ui.PrintError(E("tilvar-cli: --sim-chip none leaves the socket empty: it takes no --sim-image"));
      return kExitUsage;
    }
    socket.other = sim::kEmptySocket;
    return kExitOk;
  }
  int index = -1;
  if (int code = FindDevice(inv.simChip, ui, index)) return code;
  const ChipRecord* r = Catalogue::Get().At(index).record;
  if (!r || r->virtualChip.empty()) {
    ui.PrintError(Format(E("tilvar-cli: --sim-chip %s: the virtual board has no chip model for it"), inv.simChip.c_str()));
    return kExitUsage;
  }
  socket.other = r->virtualChip;
  return kExitOk;
}

int RunChipOn(const Invocation& inv, Rig& rig, TerminalUi& ui, bool checkOnly, JsonValue& out) {
  const Command command = ChipCommand(inv.command);
  if (!inv.deviceOption.empty() && inv.deviceOption != inv.deviceArg) {
    ui.PrintError(Format(E("tilvar-cli: --device %s differs from DEVICE %s"), inv.deviceOption.c_str(), inv.deviceArg.c_str()));
    return kExitUsage;
  }
  int index = -1;
  out["device"] = inv.deviceArg;
  out["board_seconds"] = 0.0;
  if (int code = FindDevice(inv.deviceArg, ui, index)) return code;
  out["device"] = Catalogue::Get().Path(index, true);
  if (command == Command::Read) {
    if (inv.file.empty()) {
      ui.PrintError(E("tilvar-cli: read needs the FILE to save the chip's contents in"));
      return kExitUsage;
    }
    if (int code = CheckOutput(inv.file, ui)) return code;
  }

  Session& s = rig.session();
  ui.SetInfoBoxesAreQuestions(true);
  if (int code = SelectDevice(s, index, ui)) return code;
  if (int code = RefuseWhatIsNotOffered(s, inv, command, ui)) return code;
  if (inv.expect && !s.record->id.present) {
    ui.PrintError(Format(E("tilvar-cli: %s has no electronic ID to expect"), s.controls.edDevice.c_str()));
    return kExitUsage;
  }
  if (command == Command::Read) {
    if (int code = CheckOutputForChip(s, inv, inv.file, ui)) return code;
  }

  if (!inv.offset.empty() && (command == Command::Blank || command == Command::Erase || command == Command::GetId)) {
    // These always work on the whole chip: an offset would only mislead.
    ui.PrintError(Format(E("tilvar-cli: %s works on the whole chip and takes no --offset"), inv.command.c_str()));
    return kExitUsage;
  }
  if (inv.changed && (command != Command::Program || inv.erase)) {
    ui.PrintError(E("tilvar-cli: --changed goes with program, without --erase"));
    return kExitUsage;
  }
  if (inv.changed && !WritesOnlyChanged(s)) {
    ui.PrintError(Format(E("tilvar-cli: --changed: %s writes the whole file (its runs cannot keep to some pages)"),
                         s.controls.edDevice.c_str()));
    return kExitUsage;
  }
  if (inv.erase && command != Command::Program) {
    ui.PrintError(E("tilvar-cli: --erase goes with program"));
    return kExitUsage;
  }
  if (!inv.offset.empty()) {
    uint32_t offset = 0;
    if (!ParseHex(inv.offset, offset)) {
      ui.PrintError(Format(E("tilvar-cli: --offset %s: expected a hexadecimal address"), inv.offset.c_str()));
      return kExitUsage;
    }
    if (offset != 0) {
      if (!s.controls.edOffset_enabled) {
        ui.PrintError(Format(E("tilvar-cli: %s takes no offset"), s.controls.edDevice.c_str()));
        return kExitUsage;
      }
      if (!OffsetChanged(s, inv.offset)) return kExitUsage;  // its message says why
    }
  }
  if (inv.skipFF) Skip0xFFClick(s, true);
  if (inv.fast) s.profile.FastProgram = true;

  const bool needsFile = CommandNeedsFile(s, command);
  if (needsFile && inv.file.empty()) {
    ui.PrintError(Format(E("tilvar-cli: %s of %s needs a data FILE"), inv.command.c_str(), s.controls.edDevice.c_str()));
    return kExitUsage;
  }
  if (!needsFile && !inv.file.empty() && command != Command::Read) {
    ui.PrintError(Format(E("tilvar-cli: %s of %s takes no FILE"), inv.command.c_str(), s.controls.edDevice.c_str()));
    return kExitUsage;
  }
  if (needsFile) {
    if (int code = LoadInput(s, inv, inv.file, ui)) return code;
    if (!BufferHoldsData(s)) {
      ui.PrintError(Format(E("tilvar-cli: %s holds no data"), inv.file.c_str()));
      return kExitUsage;
    }
    if (int code = CheckLoadedFile(s, inv, ui)) return code;
  }
  if ((!inv.config.empty() || !inv.picId.empty()) && command != Command::Program) {
    ui.PrintError(E("tilvar-cli: --config and --pic-id go with program"));
    return kExitUsage;
  }
  if (int code = ApplyConfigWord(s, inv, ui, out)) return code;
  if (int code = ApplyPicId(s, inv, ui, out)) return code;
  // One rule for --offset: every command asks, ahead of the port, whether
  // to use it (--yes answers yes; no runs over the whole chip from 0, as the
  // window does), and every address it reports is a chip address.
  const std::vector<Question> questions = CommandQuestions(s, command);
  if (int code = ForeseeQuestions(inv, questions, ui)) return code;

  sim::SocketChoice socket;
  if (int code = SocketChip(inv, ui, socket)) return code;
  if (checkOnly) return kExitOk;
  if (TerminalUi::Interrupted()) return kExitChipFailed;  // Ctrl-C before the chip was touched
  if (int code = rig.Open(inv.dryRun ? std::string() : inv.trace)) return code;
  if (int code = rig.FitVirtualChip(inv.dryRun ? std::string() : inv.simImage, socket)) return code;
  if (inv.dryRun && command == Command::Verify) {
    // A verify takes its full time on a chip that holds the file.
    const bool quiet = ui.SetSilent(true);
    RunCommand(s, Command::Program);
    ui.SetSilent(quiet);
    s.OperationFailed = 0;
  }
  const double startSeconds = rig.Seconds();
  if (command == Command::Program || command == Command::Erase) {
    if (int code = CheckIdBeforeWriting(s, inv, ui, out)) {
      rig.Close();
      out["board_seconds"] = rig.Seconds() - startSeconds;
      return code;
    }
  }
  s.idPanel.codesRead = false;
  if (inv.erase) {
    ui.ResetCounters();
    RunCommand(s, Command::Erase);
    if (s.OperationFailed != 0 || ui.Errors() != 0 || TerminalUi::Interrupted()) {
      rig.Close();
      out["board_seconds"] = rig.Seconds() - startSeconds;
      return kExitChipFailed;
    }
  }

  ui.ResetCounters();
  // verify reads the chip once and compares in memory, to show every
  // difference (--first: the family's own verify, which stops at the first).
  // A read from an offset or of a length reads the chip whole and keeps the
  // bytes asked for, whatever the family's read does with an offset.
  const bool compare = command == Command::Verify && !inv.first && !s.profile.PicMode;
  const bool partialRead = command == Command::Read && (inv.length != 0 || s.buf.BufferOffset != 0);
  std::unique_ptr<ChipBuffer> file;
  std::vector<CompareRange> ranges;
  uint32_t count = 0;
  CommandResult result;
  if (compare || partialRead) {
    // The offset question the run of the chip's own routine would ask.
    if (s.buf.BufferOffset != 0 && !ui.YesNoBox(ConfirmOffsetText(s.buf.BufferOffset)) && !ui.Refused()) {
      s.buf.BufferOffset = 0;
      s.controls.edOffset = "0000";
    }
    if (compare) {
      file = std::make_unique<ChipBuffer>(s.buf);
      ranges = VerifiedRanges(s, inv.length);
    } else {
      count = s.buf.FullDeviceSize - std::min(s.buf.BufferOffset, s.buf.FullDeviceSize);
      if (inv.length != 0) count = std::min(count, inv.length);
    }
    const uint32_t offset = s.buf.BufferOffset;
    s.buf.BufferOffset = 0;  // the whole chip, each byte at its address
    // Only the bytes compared or kept are read.
    const ReadOnly window = compare ? ReadOnly(s, ranges) : ReadOnly(s, offset, offset + count);
    result = ui.Refused() ? CommandResult::Refused : RunCommand(s, Command::Read);
    s.buf.BufferOffset = offset;
  } else {
    if (inv.changed) {
      if (int code = ProgramChangedRun(s, ui, out, result); code != kExitOk) {
        rig.Close();
        out["board_seconds"] = rig.Seconds() - startSeconds;
        return code;
      }
    } else {
      result = RunCommand(s, command);
    }
  }
  const bool failed = s.OperationFailed != 0 || ui.Errors() != 0;
  const uint32_t base = partialRead ? s.buf.BufferOffset : 0;
  if (!failed && result == CommandResult::Dispatched && partialRead) {
    // The bytes asked for, from the offset, at the start of the buffer; a
    // text file gives them their chip addresses.
    std::memmove(s.buf.data(), s.buf.data() + base, count);
    s.buf.DataLength = count;
    s.buf.EepromDataLength = 0;  // the part asked for, not the chip's other memory
  }
  // A completed read is saved before the side files, so a full disk for
  // the trace cannot lose it.
  int saved = kExitOk;
  if (command == Command::Read && !inv.dryRun && !failed && result == CommandResult::Dispatched && !ui.Refused() &&
      !TerminalUi::Interrupted()) {
    ui.SetInfoBoxesAreQuestions(false);  // a save's notes are not jumper instructions
    const uint32_t size = partialRead ? count : s.buf.DeviceSize;
    saved = Save(s, inv, inv.file, size, ui, base);
    if (saved != kExitOk) Rescue(s, inv.file, size, base, ui);
  }
  const bool closed = rig.Close();
  out["board_seconds"] = rig.Seconds() - startSeconds;

  if (result == CommandResult::NoProgrammer) return kExitUnavailable;
  if (result == CommandResult::Refused || result == CommandResult::Busy) return kExitUsage;
  if (ui.Refused()) return kExitUsage;
  if (TerminalUi::Interrupted()) return kExitChipFailed;
  if (inv.dryRun) {
    ui.PrintError(Format(E("tilvar-cli: dry run: %s of %s takes %s on a parallel port (no port was touched)"),
                         inv.command.c_str(), s.controls.edDevice.c_str(),
                         DurationText(rig.Seconds() - startSeconds).c_str()));
  }
  if (failed) return kExitChipFailed;
  if (saved != kExitOk) return saved;
  if (compare) {
    if (int code = ReportDifferences(s, inv, *file, ranges, ui, out)) return code;
  }
  if (!closed) return kExitUsage;
  if (command == Command::GetId && ui.IdShown()) {
    PrintIdPanel(ui.LastIdPanel(), ui);
    if (ui.LastIdPanel().btnCFIVisible) PrintCfi(s, ui);
  }
  if (command == Command::GetId && ui.ExtraIdShown()) PrintExtraIdPanel(ui.LastExtraIdPanel(), ui);
  if (command == Command::GetId && s.idPanel.codesRead) {
    JsonValue& id = out["id"];
    id["maker"] = Hex(s.idPanel.makerCode);
    id["device"] = Hex(s.idPanel.deviceCode, s.idPanel.deviceCode > 0xFF ? 4 : 2);
    for (int leaf : LeavesAnswering(Catalogue::Get(), s.idPanel.makerCode, s.idPanel.deviceCode))
      id["known_as"].Push(Catalogue::Get().Path(leaf, true));
  }
  if (command == Command::GetId && inv.expect) return ExpectId(s, ui, out);
  ShowWrittenValue(out, ui);
  return kExitOk;
}

int RunChip(const Invocation& inv, const PortChoice& choice, TerminalUi& ui) {
  Rig rig(choice, ui);
  return RunChipOn(inv, rig, ui, false, Summary());
}

// tools DEVICE: the runs outside the six commands the device offers.
int RunTools(const Invocation& inv, TerminalUi& ui) {
  int index = -1;
  if (int code = FindDevice(inv.deviceArg, ui, index)) return code;
  hw::VirtualClock clock;
  Session s(clock, ui);
  if (int code = SelectDevice(s, index, ui)) return code;
  const auto tools = ToolsFor(s);
  if (tools.empty()) {
    ui.Print(Format(E("tilvar-cli: %s has no tools"), s.controls.edDevice.c_str()));
    return kExitOk;
  }
  size_t width = 0;
  for (const Tool* t : tools) width = std::max(width, t->name.size());
  for (const Tool* t : tools) ui.Print(PadTo(t->name, width + 2) + t->caption);
  return kExitOk;
}

// tool DEVICE NAME: one of them, in the frame of the commands.
int RunToolOn(const Invocation& inv, Rig& rig, TerminalUi& ui, bool checkOnly, JsonValue& out) {
  int index = -1;
  out["device"] = inv.deviceArg;
  out["board_seconds"] = 0.0;
  if (int code = FindDevice(inv.deviceArg, ui, index)) return code;
  out["device"] = Catalogue::Get().Path(index, true);
  out["tool"] = inv.toolName;
  Session& s = rig.session();
  ui.SetInfoBoxesAreQuestions(true);
  if (int code = SelectDevice(s, index, ui)) return code;
  const Tool* tool = FindTool(s, inv.toolName);
  if (!tool) {
    ui.PrintError(Format(E("tilvar-cli: %s has no tool \"%s\" (tilvar-cli tools DEVICE lists them)"),
                         s.controls.edDevice.c_str(), inv.toolName.c_str()));
    return kExitUsage;
  }
  if (int code = ApplyToolValue(s, inv, *tool, ui, out)) return code;
  sim::SocketChoice socket;
  if (int code = SocketChip(inv, ui, socket)) return code;
  if (checkOnly) return kExitOk;
  if (TerminalUi::Interrupted()) return kExitChipFailed;
  if (int code = rig.Open(inv.trace)) return code;
  if (int code = rig.FitVirtualChip(inv.simImage, socket)) return code;
  ui.ResetCounters();
  const double startSeconds = rig.Seconds();
  const CommandResult result = RunTool(s, *tool);
  const bool failed = s.OperationFailed != 0 || ui.Errors() != 0;
  const bool closed = rig.Close();
  out["board_seconds"] = rig.Seconds() - startSeconds;
  if (result == CommandResult::NoProgrammer) return kExitUnavailable;
  if (result == CommandResult::Refused || result == CommandResult::Busy || ui.Refused()) return kExitUsage;
  if (TerminalUi::Interrupted() || failed) return kExitChipFailed;
  if (ui.IdShown()) PrintIdPanel(ui.LastIdPanel(), ui);
  ShowWrittenValue(out, ui);
  return closed ? kExitOk : kExitUsage;
}

int RunToolCommand(const Invocation& inv, const PortChoice& choice, TerminalUi& ui) {
  Rig rig(choice, ui);
  return RunToolOn(inv, rig, ui, false, Summary());
}

// convert, checksum and ident: the buffer and files only.
int RunFile(const Invocation& inv, TerminalUi& ui) {
  hw::VirtualClock clock;
  Session s(clock, ui);
  ui.AttachCancelFlag(&s.CancelRequested);
  if (!inv.deviceOption.empty()) {
    int index = -1;
    if (int code = FindDevice(inv.deviceOption, ui, index)) return code;
    if (int code = SelectDevice(s, index, ui)) return code;
  }
  if (inv.command == "convert") {
    if (int code = CheckOutput(inv.out, ui)) return code;
    if (int code = CheckOutputForChip(s, inv, inv.out, ui)) return code;
  }
  if (inv.command == "ident") {
    for (const char* name : {"romident.gam", "romident.rom"}) {
      const std::string path = (std::filesystem::path(inv.romidentDir) / name).string();
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) {
        ui.PrintError(Format(E("tilvar-cli: %s: no such file (--romident-dir names the folder of the data files)"), path.c_str()));
        return kExitUsage;
      }
    }
  }
  if (int code = LoadInput(s, inv, inv.file, ui)) return code;
  // Cut to a chip only when asked: program refuses the same data.
  if (inv.command == "convert" && !inv.deviceOption.empty()) {
    if (int code = CheckLoadedFile(s, inv, ui)) return code;
  }
  const uint32_t size = s.buf.FullDeviceSize != 0 ? s.buf.DeviceSize : s.buf.DataLength;

  if (inv.command == "convert") return Save(s, inv, inv.out, size, ui);
  if (inv.command == "checksum") {
    const uint32_t n = s.buf.FullDeviceSize != 0 ? ChecksumRange(s.buf, s.profile.PicMode) : s.buf.DataLength;
    ui.Print(Format("bytes  %u", n));
    ui.Print(Format("sum16  0x%.4X", Sum16(s.buf.data(), n)));
    ui.Print(Format("crc32  0x%.8X", Crc32(s.buf.data(), n)));
    Summary()["bytes"] = n;
    Summary()["sum16"] = Hex(Sum16(s.buf.data(), n), 4);
    Summary()["crc32"] = Hex(Crc32(s.buf.data(), n), 8);
    return kExitOk;
  }
  s.RomIdentDir = inv.romidentDir;
  ui.ResetCounters();
  IdentifyRom(s);
  return ui.Errors() == 0 ? kExitOk : kExitChipFailed;
}

// The word --json gives an exit code.
const char* ResultWord(int code) {
  switch (code) {
    case kExitOk: return "ok";
    case kExitChipFailed: return "failed";
    case kExitUsage: return "refused";
    default: return "unavailable";
  }
}

}  // namespace

int WithBoard(const Invocation& inv, const PortChoice& choice, TerminalUi& ui, int leaf,
              const std::function<int(Session&)>& run) {
  Rig rig(choice, ui);
  Session& s = rig.session();
  if (int code = SelectDevice(s, leaf, ui)) return code;
  sim::SocketChoice socket;
  if (int code = SocketChip(inv, ui, socket)) return code;
  if (TerminalUi::Interrupted()) return kExitChipFailed;
  if (int code = rig.Open(inv.trace)) return code;
  if (int code = rig.FitVirtualChip(inv.simImage, socket)) return code;
  const double start = rig.Seconds();
  const int code = run(s);
  Summary()["board_seconds"] = rig.Seconds() - start;
  const bool closed = rig.Close();
  return code == kExitOk && !closed ? kExitUsage : code;
}

int FindLeaf(const std::string& name, TerminalUi& ui, int& index) { return FindDevice(name, ui, index); }

int RunSteps(const std::vector<Invocation>& steps, const std::vector<std::string>& words, const PortChoice& choice,
             TerminalUi& ui) {
  Rig rig(choice, ui);
  rig.Hold(true);
  const auto step = [&](const Invocation& inv, bool checkOnly, JsonValue& out) {
    return inv.command == "tool" ? RunToolOn(inv, rig, ui, checkOnly, out) : RunChipOn(inv, rig, ui, checkOnly, out);
  };
  // Every step is checked (device, files, options) before any touches the chip.
  for (size_t k = 0; k < steps.size(); ++k) {
    JsonValue scratch;
    if (int code = step(steps[k], true, scratch)) {
      ui.PrintError(Format(E("tilvar-cli: step %zu (%s) is refused: nothing was run"), k + 1, words[k].c_str()));
      return code;
    }
  }
  Summary()["steps"] = JsonValue::MakeArray();
  int code = kExitOk;
  double total = 0;
  for (size_t k = 0; k < steps.size() && code == kExitOk; ++k) {
    JsonValue one;
    one["step"] = words[k];
    const double before = rig.Seconds();
    code = step(steps[k], false, one);
    const double took = rig.Seconds() - before;
    one["board_seconds"] = took;
    one["result"] = ResultWord(code);
    one["exit"] = code;
    total += took;
    ui.PrintError(Format(E("tilvar-cli: step %zu/%zu %s: %s, %s"), k + 1, steps.size(), words[k].c_str(),
                         ResultWord(code), DurationText(took).c_str()));
    if (const JsonValue* device = one.Find("device"); device && Summary().Find("device") == nullptr)
      Summary()["device"] = *device;
    Summary()["steps"].Push(std::move(one));  // looked up again: a new key moves the others
  }
  rig.Hold(false);
  const bool closed = rig.Close();
  Summary()["board_seconds"] = total;
  if (code == kExitOk && !closed) code = kExitUsage;
  return code;
}

namespace {

int RunInvocation(Invocation& inv, TerminalUi& ui);

}  // namespace

int Run(const Invocation& given) {
  Invocation inv = given;
  // Data on standard output: every message goes to standard error, as with
  // --json, whose document is standard output's alone.
  const bool dataOut = (inv.command == "read" && inv.file == "-") || (inv.command == "convert" && inv.out == "-");
  TerminalUi ui(UiOptions(inv), dataOut || inv.json ? stderr : stdout);
  TerminalUi::InstallInterruptHandler();
  RegisterFamilies();
  JsonValue& doc = Summary();
  doc["command"] = inv.command;
  const int code = RunInvocation(inv, ui);
  if (inv.json) {
    doc["result"] = ResultWord(code);
    doc["exit"] = code;
    const std::string text = doc.Dump();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  return code;
}

namespace {

int RunInvocation(Invocation& inv, TerminalUi& ui) {

  if (inv.command == "devices") return RunDevices(inv, ui);
  if (inv.command == "tools") return RunTools(inv, ui);
  if (inv.command == "convert" || inv.command == "checksum" || inv.command == "ident") return RunFile(inv, ui);

  if (!inv.lengthText.empty() && (!ParseHex(inv.lengthText, inv.length) || inv.length == 0)) {
    ui.PrintError(Format(E("tilvar-cli: --length %s: expected a hexadecimal byte count above 0"), inv.lengthText.c_str()));
    return kExitUsage;
  }
  std::string error;
  auto choice = ParsePort(inv.port, error);
  if (!choice) {
    ui.PrintError("tilvar-cli: " + error);
    return kExitUsage;
  }
  choice->paced = inv.simPace;
  if (IsSimCommand(inv.command))
    return RunSimCommand(inv, *choice, ui, [&](Session& s) {
      int i = 0;
      const int code = FindDevice(inv.deviceArg, ui, i);
      return code ? code : SelectDevice(s, i, ui);
    });
  if (!inv.simImage.empty() && choice->kind != PortChoice::Sim) {
    ui.PrintError(E("tilvar-cli: --sim-image needs --port sim"));
    return kExitUsage;
  }
  if (!inv.toolValue.empty() && inv.command != "tool") {
    ui.PrintError(E("tilvar-cli: --value and --level go with tool (a run step takes NAME=VALUE)"));
    return kExitUsage;
  }
  if (!inv.simChip.empty() && (choice->kind != PortChoice::Sim || inv.dryRun)) {
    ui.PrintError(E("tilvar-cli: --sim-chip needs --port sim (without --dry-run)"));
    return kExitUsage;
  }
  if (inv.dryRun) {
    // The device's virtual chip stands in for the port named.
    PortChoice sim = *choice;
    sim.kind = PortChoice::Sim;
    if (inv.command == "check" || inv.command == "tool" || inv.command == "detect") {
      ui.PrintError(E("tilvar-cli: --dry-run goes with read, program, verify, blank, erase, id and run"));
      return kExitUsage;
    }
    if (inv.command == "read" && inv.file != "-") {
      // Nothing is saved either: the read's time is what was asked.
    }
    return inv.command == "run" ? RunChain(inv, sim, ui) : RunChip(inv, sim, ui);
  }
  if (inv.command == "run") return RunChain(inv, *choice, ui);
  if (inv.command == "detect") return RunDetect(inv, *choice, ui);
  if (inv.command == "check") return RunCheck(inv, *choice, ui);
  if (inv.command == "tool") return RunToolCommand(inv, *choice, ui);
  return RunChip(inv, *choice, ui);
}

}  // namespace

}  // namespace tilvar::cli
