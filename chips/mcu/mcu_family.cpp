// The microcontrollers programmed in parallel through the address register:
// MCS-51 (DeviceType 10, 11), AVR (14), MCS-48/41 (28, 29).
#include "chips/mcu/avr.h"
#include "chips/mcu/mcs48.h"
#include "chips/mcu/mcs51.h"
#include "core/family.h"
#include "i18n/tr.h"

namespace tilvar {

Family McuFamily() {
  Family f;
  f.name = "MCU";
  f.handlers = {{Handler::muMCS51, &muMCS51_Click},
                {Handler::AT89Cx051, &AT89Cx051_Click},
                {Handler::AVR, &AVR_Click},
                {Handler::D8748, &D8748_Click}};
  f.rows = {
      {{10, 11}, {Run(Mcs51Read), Run(Mcs51Program), Run(Mcs51Verify), Run(Mcs51BlankCheck), Run(Mcs51Erase), Run(Mcs51GetId)}},
      {{14}, {Run(AvrReadChip), Run(AvrProgram), Run(AvrVerify), Run(AvrBlankCheck), Run(AvrErase), Run(AvrGetId)}},
      {{28}, {Run(Mcs48Read), Run(Mcs48Program), Run(Mcs48Verify), Run(Mcs48BlankCheck), kM2, kNothing}},
      {{29}, {Run(Mcs48Read), kNothing, Run(Mcs48Verify), kM1, kM2, kNothing}},
  };
  f.tools = {
      {"lock", T("Zastosuj wybraną blokadę"), {10, 11}, &Mcs51LockRun, true, true},
      {"read-lock", T("Odczyt bitu blokady"), {10, 11}, &Mcs51ShowLockBits, false, true},
      {"spi", T("Zatwierdź SPI"), {10}, &Mcs51WriteSpi, false, true},
      {"avr-lock", T("Zablokowanie układu"), {14}, &AvrLockRun, false, true},
      {"avr-fuse", T("Wypal bit"), {14}, &AvrFuseRun, false, true},
  };
  return f;
}

}  // namespace tilvar
