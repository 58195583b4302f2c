// The JEDEC 5 V flash family: 29Fxxx / SST29VF (4), 39SF/49F / SST39 (12),
// MXIC (27), the boot-block parts with RESET/Vpp (23), and the 8/16-bit parts
// in byte mode (15) and in word mode behind the 16-bit adapter (45), and the
// sector protection tools of the MXIC (27) and ST/EON 29F0x0 parts (42, 43).
#include "chips/common/generic.h"
#include "chips/jedec/jedec.h"
#include "chips/jedec/sector_protect.h"
#include "chips/common/word_bus.h"
#include "chips/jedec/word_flash.h"
#include "core/family.h"
#include "i18n/tr.h"

namespace tilvar {

Family JedecFlashFamily() {
  Family f;
  f.name = "JEDEC flash";
  f.handlers = {{Handler::M29F, &M29F_Click},
                {Handler::AT49F00x, &AT49F00x_Click},
                {Handler::Am29Fx00, &Am29Fx00_Click},
                {Handler::MBM29LV160, &MBM29LV160Click},
                {Handler::EN29F002T, &EN29F002T_Click}};
  f.rows = {
      {{4, 27},
       {Run(GenericRead), Run(JedecProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(JedecChipErase),
        Run(JedecIdForm1)}},
      {{12},
       {Run(GenericRead), Run(JedecProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(JedecChipErase),
        Run(JedecIdForm2)}},
      {{23},
       {Run(GenericRead), Run(JedecBootBlockProgram), Run(GenericVerify), Run(GenericBlankCheck),
        Run(JedecChipErase), Run(JedecIdForm2)}},
      {{15},
       {Run(GenericRead), Run(ByteModeProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(ByteModeChipErase),
        Run(ByteModeId)}},
      {{45},
       {Run(WordRead), Run(WordProgram), Run(WordVerify), Run(WordBlankCheck), Run(WordChipErase), Run(WordId)}},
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
