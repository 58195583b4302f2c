// A chip family as the core sees it: its selection handlers, its dispatch
// rows, the questions its commands ask, which commands need a data file, its
// tool runs and its panel read-outs. Families live with their routines and register
// here at start-up; the core keeps only the lookups.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dispatch.h"
#include "core/handlers.h"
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
  std::vector<int32_t> deviceTypes;   // the DeviceTypes it serves
  RoutineFn fn = nullptr;
  bool programmerCheck = true;        // run the loop-back probe first
  bool needsChip = true;              // refused without a selected chip
};

// The six entries of one or more DeviceTypes.
struct DispatchRow {
  std::vector<int32_t> deviceTypes;
  std::array<Entry, 6> entries{};     // Read, Program, Verify, Blank, Erase, GetId
};

struct Family {
  std::string name;                                    // "UV EPROM"
  std::vector<std::pair<Handler, SelectFn>> handlers;
  std::vector<DispatchRow> rows;
  // The questions a command will ask for certain besides the offset question
  // every family shares; nullptr: none.
  std::vector<Question> (*questions)(const Session& s, Command c) = nullptr;
  // Whether a command needs a data file; nullptr: Program and Verify do.
  bool (*needsFile)(const Session& s, Command c) = nullptr;
  std::vector<Tool> tools;
  PanelHook picReadouts = nullptr;    // winstat's PIC read-outs
  PanelHook mcs51Readouts = nullptr;  // winstat's MCS-51 read-outs
};

// Adds a family (a second family with the same name replaces the first).
void RegisterFamily(Family family);
// The registered families, in registration order.
const std::vector<Family>& Families();
// The family that owns a DeviceType's dispatch row, or nullptr.
const Family* FamilyOfType(int32_t deviceType);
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

// Helpers for building rows.
inline constexpr Entry kNothing{};
inline constexpr Entry kM1{Entry::M1, nullptr};
inline constexpr Entry kM2{Entry::M2, nullptr};
inline Entry Run(RoutineFn fn) { return fn ? Entry{Entry::Routine, fn} : Entry{}; }

}  // namespace tilvar
