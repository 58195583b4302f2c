// The MCS-51 microcontrollers: the 40-pin parts (DeviceType 10) and the
// 20-pin AT89Cx051 (11).
#include "chips/mcs51/mcs51.h"
#include "core/family.h"
#include "i18n/tr.h"

namespace tilvar {

Family Mcs51Family() {
  Family f;
  f.name = "MCS-51";
  f.handlers = {{Handler::muMCS51, &muMCS51_Click}, {Handler::AT89Cx051, &AT89Cx051_Click}};
  f.rows = {
      {{10, 11}, {Run(Mcs51Read), Run(Mcs51Program), Run(Mcs51Verify), Run(Mcs51BlankCheck), Run(Mcs51Erase), Run(Mcs51GetId)}},
  };
  f.tools = {
      {"lock", T("Zastosuj wybraną blokadę"), {10, 11}, &Mcs51LockRun, true, true},
      {"read-lock", T("Odczyt bitu blokady"), {10, 11}, &Mcs51ShowLockBits, false, true},
      {"spi", T("Zatwierdź SPI"), {10}, &Mcs51WriteSpi, false, true},
  };
  return f;
}

}  // namespace tilvar
