// The device menu as data: every group, leaf and separator in menu order,
// with the handler and Tag each leaf hands to its family. The window builds
// its popup menu from it, the command line finds chips in it, and the
// settings find the stored chip's item in it again.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/handlers.h"
#include "core/menu_rows.h"

namespace tilvar {

struct MenuEntry {
  EntryKind kind = EntryKind::Leaf;
  std::string caption;           // verbatim, blanks included
  int32_t tag = 0;
  Handler handler = Handler::None;  // None: shown, but choosing it does nothing
  bool enabled = true;
  bool visible = true;
  int parent = -1;               // index of the enclosing group, -1 at top level
  int depth = 0;
  const ChipRecord* record = nullptr;  // the leaf's chip

  bool IsLeaf() const { return kind == EntryKind::Leaf; }
  bool Inert() const { return kind == EntryKind::Leaf && handler == Handler::None; }
};

// One leaf of a search: where it sits and what it selects.
struct DeviceListing {
  int index;
  std::string path;     // trimmed captions joined by "/"
  std::string caption;  // verbatim
  int32_t tag;
  std::string family;   // the handler's name
};

// A caption lookup: `index` is the leaf when the name names exactly one;
// otherwise -1 and `candidates` holds the leaves the name could mean (all
// the equal ones when ambiguous, those containing the text when unknown).
struct LeafLookup {
  int index = -1;
  std::vector<int> candidates;
  bool Found() const { return index >= 0; }
};

class Catalogue {
 public:
  // The device menu SetDeviceMenu gave last (empty before).
  static const Catalogue& Get();

  const std::vector<MenuEntry>& Entries() const { return entries_; }
  const MenuEntry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }
  // Direct children of a group (-1: the top level), in menu order.
  std::vector<int> Children(int parent) const;
  // Top-level entry by trimmed caption, -1 when absent.
  int TopLevel(std::string_view caption) const;

  // Trimmed captions from the top level down, joined by "/"; shown: each in
  // the language of the messages, as the window's menu shows it.
  std::string Path(int index, bool shown = false) const;
  // The entry and every group above it are enabled and visible.
  bool Reachable(int index) const;
  // Enabled all the way up but in a hidden group: the window never shows it,
  // the command line selects it by its menu path.
  bool Hidden(int index) const;

  // Leaves (headings and inert leaves included, separators not).
  int LeafCount() const;
  int LeafCountUnder(int group) const;
  // Entries without children: the leaves plus the separators.
  int ChildlessCount() const;

  // By caption: trimmed and case-insensitive, optionally prefixed by as much
  // of the menu path as tells leaves apart ("27Cxxx/27C256",
  // "EPROM/27Cxxx/27C256"); a second pass ignores blanks altogether.
  LeafLookup Find(std::string_view name) const;
  // The first leaf in menu order that carries handler h and Tag tag.
  const MenuEntry* FindByHandlerTag(Handler h, int32_t tag) const;
  // Reachable leaves with a handler whose caption contains text (case
  // insensitive; empty text lists them all).
  std::vector<DeviceListing> Search(std::string_view text) const;

  // What the handler reads of the leaf.
  MenuItem Item(int index) const;

 private:
  friend void SetDeviceMenu(std::vector<MenuRow> rows);
  explicit Catalogue(const std::vector<MenuRow>& rows);
  std::vector<MenuEntry> entries_;
};

// The published name of a handler ("M27C_Click", ...).
std::string_view HandlerName(Handler h);
// Runs the leaf's handler as a click on it would; false for an inert,
// unreachable or non-leaf entry, which changes nothing. withHidden: a leaf of
// a hidden group counts as reachable (the command line names it by path).
bool ChooseLeaf(Session& s, int index, bool withHidden = false);

}  // namespace tilvar
