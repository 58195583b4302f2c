// The JEDEC 5 V flash family: 29Fxxx / SST29VF (4), 39SF/49F / SST39 (12),
// MXIC (27) and the boot-block parts with RESET/Vpp (23).
#include "chips/parallel/generic.h"
#include "chips/parallel/jedec.h"
#include "core/family.h"

namespace tilvar {

Family JedecFlashFamily() {
  Family f;
  f.name = "JEDEC flash";
  f.handlers = {{Handler::M29F, &M29F_Click}, {Handler::AT49F00x, &AT49F00x_Click}};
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
  };
  return f;
}

}  // namespace tilvar
