// A chip family as the core sees it: its selection handlers, its dispatch
// rows with what the panel shows for each DeviceType, the questions its
// commands ask, which commands need a data file, its tool runs, and the hooks
// through which it keeps its buffer layout, read-outs and timing pair.
// Families live with their routines and register here at start-up; the core
// keeps only the lookups and knows no family by name.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "buffer/files.h"
#include "core/device_type.h"
#include "core/dispatch.h"
#include "core/handlers.h"
#include "core/menu_rows.h"
#include "core/panel.h"

namespace tilvar {

// A question a command will put to the user. exact: the run asks this very
// text, so a front end may ask it ahead; otherwise text describes it.
struct Question {
  std::string text;
  bool exact = false;
};

// A run outside the six commands: a tool button (lock bits, sector
// protection, fuses, a configuration word ...). It runs in the same frame as
// a command: refused while one runs, the programmer check, the ending.
struct Tool {
  std::string name;                   // the command line's name: "protect-verify"
  std::string caption;                // the button's caption or hint (Polish, through T)
  std::vector<DeviceType> deviceTypes;  // the DeviceTypes it serves
  RoutineFn fn = nullptr;
  bool programmerCheck = true;        // run the loop-back probe first
  bool needsChip = true;              // refused without a selected chip
};

// Commands a DeviceType does not offer, as the panel disables them.
enum CommandOff : unsigned {
  kEraseButtonOff = 1u << 0,  // sbErase
  kEraseMenuOff = 1u << 1,    // mnuErase
  kIdButtonOff = 1u << 2,     // sbGetID
  kIdMenuOff = 1u << 3,       // mnuGetID
  kProgramButtonOff = 1u << 4,  // sbProgram
  kEraseOff = kEraseButtonOff | kEraseMenuOff,
  kIdOff = kIdButtonOff | kIdMenuOff,
};

// What winstat shows for a DeviceType: the family's settings group and its
// caption, the option boxes it enables, the offset field, the commands it
// disables, and what follows the selection's state (a caption the selection
// chose, the page-size box, the lock-mode radio button).
struct PanelRule {
  const char* settingsGroup = "";    // the group's object name; "" none
  const char* settingsCaption = "";  // Polish (through T); "" the group's own
  bool skipFF = false;               // cbSkip_0xFF enabled
  bool fastProgram = false;          // cbFastPro enabled
  bool hideOffset = false;           // lbOffset and edOffset hidden
  bool lockButtons = false;          // sbLockBit and sbRdLB shown
  unsigned off = 0;                  // CommandOff bits
  void (*more)(const Session& s, PanelState& p) = nullptr;
};

// What a row's ID run applies to the chip: an ID is checked before a write
// only where reading it is safe, and probed on a chip of unknown kind only
// where it needs no programming voltage at all.
enum class IdRead : uint8_t {
  Unsafe,     // a voltage the row's program run never applies, or no ID
  AsProgram,  // nothing the row's program run would not apply
  At5V,       // a 5 V command sequence
};

// The six entries of one or more DeviceTypes, and their panel.
struct DispatchRow {
  std::vector<DeviceType> deviceTypes;
  std::array<Entry, 6> entries{};     // Read, Program, Verify, Blank, Erase, GetId
  PanelRule panel = {};
  IdRead idRead = IdRead::Unsafe;
};

// A selection handler, and the stored DeviceTypes it re-selects at start.
struct HandlerEntry {
  Handler id = Handler::None;
  SelectFn fn = nullptr;
  std::vector<DeviceType> reselects = {};
};

struct Family {
  std::string name;                                    // "EPROM"
  // The family's parts of the device menu, with the records its leaves point at.
  std::vector<MenuFragment> menus;
  std::vector<HandlerEntry> handlers;
  std::vector<DispatchRow> rows;
  // The questions a command will ask for certain besides the offset question
  // every family shares; nullptr: none.
  std::vector<Question> (*questions)(const Session& s, Command c) = nullptr;
  // Whether a command needs a data file; nullptr: Program and Verify do.
  bool (*needsFile)(const Session& s, Command c) = nullptr;
  std::vector<Tool> tools;

  // Hooks of the selected chip's family (nullptr: none).
  // winstat's read-outs of the family's own controls.
  void (*readouts)(Session& s) = nullptr;
  // The tWP/tWC pair the read-outs show, where the family keeps its own.
  hw::TimingPair (*shownTiming)(const Session& s) = nullptr;
  // The buffer as a blank chip of the family holds it, whatever the fill
  // pattern (word layouts); false: the pattern's bytes.
  bool (*fillBuffer)(const Session& s, ChipBuffer& b) = nullptr;
  // After a file replaced the buffer (the format it came in).
  void (*afterLoad)(Session& s, InputFormat format) = nullptr;
  // The word layout the file writers take (none: plain bytes).
  PicLayout (*fileLayout)(const Session& s) = nullptr;
  // The chip's memories where a file's data belong, as the buffer keeps
  // them (none: the chip's bytes from the offset).
  std::vector<FileArea> (*fileAreas)(const Session& s) = nullptr;
  // The chip's memories where files address them and the buffer holds
  // them, when the two differ (none: every file address is a buffer index).
  std::vector<FileWindow> (*fileWindows)(const Session& s) = nullptr;
  // What the family refuses of the file just loaded, one text each (the
  // command line runs it with --force, the window asks first).
  std::vector<std::string> (*fileProblems)(const Session& s) = nullptr;

  // Hooks every registered family hears, selected or not.
  // The buffer was filled anew.
  void (*bufferRefilled)(Session& s) = nullptr;
  // A tWP (twp true) or tWC track bar moved to value.
  void (*trackBar)(Session& s, bool twp, int32_t value) = nullptr;
  // The captions the family keeps for the window, made in the language in
  // force when they were set (a language switch retranslates them).
  void (*captions)(Session& s, std::vector<std::string*>& out) = nullptr;
  // Rows the family adds to the "Konfiguracja" dump.
  void (*dumpRows)(const Session& s, std::vector<std::pair<std::string, std::string>>& rows) = nullptr;
};

// Adds a family (a second family with the same name replaces the first).
void RegisterFamily(Family family);
// The registered families, in registration order.
const std::vector<Family>& Families();
// The family that owns a DeviceType's dispatch row, or nullptr.
const Family* FamilyOfType(DeviceType deviceType);
// The dispatch row of a DeviceType, or nullptr.
const DispatchRow* RowOfType(DeviceType deviceType);
// The family of the selected chip, or nullptr.
const Family* SelectedFamily(const Session& s);
// The family that owns a selection handler, or nullptr.
const Family* FamilyOfHandler(Handler h);

// The questions a command on the selected chip will ask for certain: the
// offset question, then the family's.
std::vector<Question> CommandQuestions(const Session& s, Command c);
// Whether the command needs a data file for the selected chip.
bool CommandNeedsFile(const Session& s, Command c);
// The tools of the selected chip, and one of them by name (nullptr: none).
std::vector<const Tool*> ToolsFor(const Session& s);
const Tool* FindTool(const Session& s, std::string_view name);

// The tWP/tWC pair the read-outs show for the selection.
hw::TimingPair ShownTiming(const Session& s);
// A track bar moved: the selection's pair and every family's own.
void SetTrackTiming(Session& s, bool twp, int32_t value);
// Every family's kept captions (see Family::captions).
std::vector<std::string*> FamilyCaptions(Session& s);
// The word layout of the selection's files (plain bytes without one).
PicLayout FileLayoutOf(const Session& s);
// The selected chip's memories as files lay them out (see Family::fileAreas).
std::vector<FileArea> FileAreasOf(const Session& s);
// The selected chip's file windows (see Family::fileWindows).
std::vector<FileWindow> FileWindowsOf(const Session& s);
// What the writers take for the selection: size in DeviceSize's unit, base
// the file address of buffer byte 0, the EEPROM area as far as the buffer
// holds it.
SaveLayout SaveLayoutOf(const Session& s, uint32_t size, uint32_t base = 0);
// The family's refusals of the file just loaded (see Family::fileProblems).
std::vector<std::string> FamilyFileProblems(const Session& s);

// Helpers for building rows.
inline constexpr Entry kNothing{};
inline constexpr Entry kM1{Entry::M1, nullptr};
inline constexpr Entry kM2{Entry::M2, nullptr};
inline Entry Run(RoutineFn fn) { return fn ? Entry{Entry::Routine, fn} : Entry{}; }

}  // namespace tilvar
