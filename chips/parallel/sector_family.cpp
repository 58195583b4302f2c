// Sector-write flash (AT29C / W29EE, DeviceType 9 and 22) and the sector
// protection tools of the MXIC (27) and ST/EON 29F0x0 parts (42, 43).
#include "chips/parallel/generic.h"
#include "chips/parallel/sector_protect.h"
#include "chips/parallel/sector_write.h"
#include "core/family.h"
#include "i18n/tr.h"

namespace tilvar {

Family SectorFlashFamily() {
  Family f;
  f.name = "Sector-write flash";
  f.handlers = {{Handler::AT29C, &AT29C_Click}, {Handler::EN29F002T, &EN29F002T_Click}};
  f.rows = {
      {{9},
       {Run(GenericRead), Run(SectorProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(SectorChipErase),
        Run(SectorIdAtmel)}},
      {{22},
       {Run(GenericRead), Run(SectorProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(SectorChipErase),
        Run(SectorIdWinbond)}},
      // The ST/EON parts only protect and unprotect: their panel does it all.
      {{42, 43}, {kNothing, kNothing, kNothing, kM1, kM2, kNothing}},
  };
  f.tools = {
      {"sector-read", T("Odczytaj"), {27}, &MxicReadTool},
      {"sector-protect", T("Zablokuj"), {27}, &MxicProtectTool},
      {"sector-unprotect", T("Odblokuj"), {27}, &MxicUnprotectTool},
      {"protect-all", T("1. Zabezpiecz wszystkie"), {42, 43}, &ProtectAllStep},
      {"verify-protected", T("2. Weryfikuj zabezpieczone"), {42, 43}, &VerifyProtectedStep},
      {"unprotect-all", T("3. Wszystkie nie zabezpieczone"), {42, 43}, &UnprotectAllStep},
      {"verify-unprotected", T("4. Weryfikuj nie zabezpieczone"), {42, 43}, &VerifyUnprotectedStep},
  };
  return f;
}

}  // namespace tilvar
