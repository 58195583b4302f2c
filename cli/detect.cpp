#include "cli/detect.h"

#include <algorithm>
#include <set>
#include <utility>

#include "cli/json.h"
#include "cli/terminal_ui.h"
#include "core/catalogue.h"
#include "core/handlers.h"
#include "core/id_check.h"
#include "core/report.h"
#include "core/selection.h"
#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar::cli {

namespace {

// The same socket with the same switches: what one setting of the board serves.
bool SameSetting(const ChipRecord& a, const ChipRecord& b) { return a.dipPattern == b.dipPattern && a.package == b.package; }

std::string GroupOf(const Catalogue& c, int leaf) { return c.Path(c.At(leaf).parent, true); }

}  // namespace

int RunDetect(const Invocation& inv, const PortChoice& choice, TerminalUi& ui) {
  const Catalogue& c = Catalogue::Get();
  int setting = -1;
  if (int code = FindLeaf(inv.deviceArg, ui, setting)) return code;
  const ChipRecord* switches = c.At(setting).record;
  if (!switches) {
    ui.PrintError(Format(E("tilvar-cli: %s sets no switches"), inv.deviceArg.c_str()));
    return kExitUsage;
  }
  // One leaf of each family the setting serves; a family whose ID read needs
  // a programming voltage is not probed.
  hw::VirtualClock clock;
  SilentUi silent;
  std::vector<int> probes;
  std::vector<std::string> notProbed;
  std::set<DeviceType> seen;
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    const int leaf = static_cast<int>(i);
    if (!e.IsLeaf() || !e.record || !HandlerFunction(e.handler) || !SameSetting(*e.record, *switches)) continue;
    if (!c.Reachable(leaf) && !c.Hidden(leaf)) continue;
    Session scratch(clock, silent);
    if (!ChooseLeaf(scratch, leaf, true) || !seen.insert(scratch.profile.DeviceType).second) continue;
    if (IdReadAt5V(scratch)) {
      probes.push_back(leaf);
    } else {
      notProbed.push_back(GroupOf(c, leaf));
    }
  }
  JsonValue& doc = Summary();
  doc["device"] = c.Path(setting, true);
  for (const std::string& g : notProbed) doc["not_probed"].Push(g);
  if (!notProbed.empty()) {
    std::string list;
    for (const std::string& g : notProbed) list += (list.empty() ? "" : ", ") + g;
    ui.PrintError(Format(E("tilvar-cli: not probed, their ID read needs a programming voltage: %s"), list.c_str()));
  }
  if (probes.empty()) {
    ui.PrintError(Format(E("tilvar-cli: no family these switches serve can be probed at 5 V")));
    return kExitUsage;
  }

  std::set<std::pair<uint16_t, uint16_t>> answers;
  const int code = WithBoard(inv, choice, ui, probes.front(), [&](Session& s) {
    const bool quiet = ui.SetSilent(true);
    for (int leaf : probes) {
      if (!ChooseLeaf(s, leaf, true)) continue;
      const IdAnswer a = ReadChipId(s);
      s.OperationFailed = 0;
      JsonValue probe;
      probe["as"] = c.Path(leaf, true);
      probe["id"] = a.read ? JsonValue(IdText(s, a.maker, a.device)) : JsonValue();
      probe["empty"] = a.read && a.Empty();
      doc["probes"].Push(std::move(probe));
      ui.SetSilent(quiet);
      ui.PrintError(a.read ? Format(E("tilvar-cli: probed as \"%s\": ID %s"), c.Path(leaf, true).c_str(),
                                    IdText(s, a.maker, a.device).c_str())
                           : Format(E("tilvar-cli: probed as \"%s\": no ID read"), c.Path(leaf, true).c_str()));
      ui.SetSilent(true);
      if (a.read && !a.Empty()) answers.insert({a.maker, a.device});
    }
    ui.SetSilent(quiet);
    ui.ResetCounters();
    return kExitOk;
  });
  if (code != kExitOk) return code;

  // The catalogue's chips of those IDs: the ones these switches serve first.
  std::vector<std::pair<bool, int>> found;
  for (const auto& [maker, device] : answers)
    for (int leaf : LeavesAnswering(c, maker, device)) found.emplace_back(!SameSetting(*c.At(leaf).record, *switches), leaf);
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  doc["detected"] = JsonValue::MakeArray();
  for (const auto& [other, leaf] : found) {
    JsonValue one;
    one["path"] = c.Path(leaf, true);
    one["same_switches"] = !other;
    doc["detected"].Push(std::move(one));
    ui.Print(other ? Format(E("%s  (other switches)"), c.Path(leaf, true).c_str()) : c.Path(leaf, true));
  }
  if (found.empty()) {
    ui.PrintError(answers.empty() ? E("tilvar-cli: no chip answers in the socket: is it empty?")
                                  : E("tilvar-cli: the chip's ID is not in the catalogue"));
    return kExitChipFailed;
  }
  return kExitOk;
}

}  // namespace tilvar::cli
