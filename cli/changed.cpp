#include "cli/changed.h"

#include "chips/common/program_changed.h"
#include "cli/json.h"
#include "cli/terminal_ui.h"
#include "core/report.h"
#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar::cli {

int ProgramChangedRun(Session& s, TerminalUi& ui, JsonValue& out, CommandResult& result) {
  const ChangedRun run = ProgramChanged(s);
  result = run.result;
  if (run.readFailed) return kExitChipFailed;
  out["changed_bytes"] = run.changedBytes;
  out["written_bytes"] = run.writtenBytes;
  if (run.eraseNeeded) {
    ui.PrintError(Format(E("tilvar-cli: an erase is needed first: at 0x%06X the chip holds 0x%02X and the file 0x%02X, "
                           "whose bits a write cannot set (program --erase)"),
                         run.rise.address, run.rise.chip, run.rise.buffer));
    out["erase_needed"] = true;
    return kExitChipFailed;
  }
  if (run.changedBytes == 0) {
    ui.Print(E("tilvar-cli: the chip holds the data already: nothing written"));
  } else {
    ui.Print(Format(E("tilvar-cli: %llu bytes differed: %llu bytes written"),
                    static_cast<unsigned long long>(run.changedBytes), static_cast<unsigned long long>(run.writtenBytes)));
  }
  return kExitOk;
}

}  // namespace tilvar::cli
