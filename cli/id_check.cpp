#include "cli/id_check.h"

#include "cli/json.h"
#include "cli/terminal_ui.h"
#include "core/catalogue.h"
#include "core/id_check.h"
#include "core/report.h"
#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar::cli {

namespace {

// The catalogue's names for an ID: "\"Flash 29/39/49Fxxx/29F010\"", or that it has none.
std::string CatalogueNames(uint16_t maker, uint16_t device) {
  const Catalogue& c = Catalogue::Get();
  const std::vector<int> found = LeavesAnswering(c, maker, device);
  if (found.empty()) return E("no device of the catalogue answers it");
  std::string names;
  for (size_t k = 0; k < found.size() && k < 4; ++k) names += (k ? ", \"" : "\"") + c.Path(found[k], true) + "\"";
  if (found.size() > 4) names += ", ...";
  return Format(E("the catalogue's %s"), names.c_str());
}

// The answer against the selection: kExitOk, or kExitChipFailed with why.
int Judge(const Session& s, const IdAnswer& a, TerminalUi& ui, const char* goOn, JsonValue& out) {
  const ChipId& want = s.record->id;
  const std::string wanted = IdText(s, want.maker, want.device);
  JsonValue& check = out["id_check"];
  check["expected"] = wanted;
  check["found"] = a.read ? JsonValue(IdText(s, a.maker, a.device)) : JsonValue();
  check["matches"] = a.read && want.Matches(a.maker, a.device);
  check["empty_socket"] = a.read && a.Empty() && !want.Matches(a.maker, a.device);
  if (!a.read) {
    ui.PrintError(Format(E("tilvar-cli: the chip's ID could not be read%s"), goOn));
    return kExitChipFailed;
  }
  if (want.Matches(a.maker, a.device)) return kExitOk;
  const std::string got = IdText(s, a.maker, a.device);
  if (a.Empty()) {
    ui.PrintError(Format(E("tilvar-cli: no chip answers in the socket (ID %s; %s expects %s): is it empty, or "
                           "the wrong way round?%s"),
                         got.c_str(), s.controls.edDevice.c_str(), wanted.c_str(), goOn));
  } else {
    ui.PrintError(Format(E("tilvar-cli: the chip answers ID %s (%s), not %s of %s%s"), got.c_str(),
                         CatalogueNames(a.maker, a.device).c_str(), wanted.c_str(), s.controls.edDevice.c_str(), goOn));
  }
  return kExitChipFailed;
}

}  // namespace

int CheckIdBeforeWriting(Session& s, const Invocation& inv, TerminalUi& ui, JsonValue& out) {
  if (inv.noIdCheck || !IdCheckable(s)) return kExitOk;
  const bool quiet = ui.SetSilent(true);  // its messages are not the run's
  const int errors = ui.Errors();
  const IdAnswer a = ReadChipId(s);
  ui.SetSilent(quiet);
  if (ui.Errors() != errors) ui.ResetCounters();
  s.OperationFailed = 0;
  return Judge(s, a, ui, E("; --no-id-check goes on"), out);
}

int ExpectId(Session& s, TerminalUi& ui, JsonValue& out) {
  IdAnswer a;
  a.read = s.idPanel.codesRead;
  a.maker = s.idPanel.makerCode;
  a.device = s.idPanel.deviceCode;
  return Judge(s, a, ui, "", out);
}

}  // namespace tilvar::cli
