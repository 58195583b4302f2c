// The AVR microcontrollers in high-voltage parallel programming (DeviceType 14).
#include "chips/avr/avr.h"
#include "core/family.h"
#include "i18n/tr.h"

namespace tilvar {

Family AvrFamily() {
  Family f;
  f.name = "AVR";
  f.handlers = {{Handler::AVR, &AVR_Click}};
  f.rows = {
      {{14}, {Run(AvrReadChip), Run(AvrProgram), Run(AvrVerify), Run(AvrBlankCheck), Run(AvrErase), Run(AvrGetId)}},
  };
  f.tools = {
      {"avr-lock", T("Zablokowanie układu"), {14}, &AvrLockRun, false, true},
      {"avr-fuse", T("Wypal bit"), {14}, &AvrFuseRun, false, true},
  };
  return f;
}

}  // namespace tilvar
