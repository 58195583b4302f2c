// Sector-write flash (AT29C / W29EE, DeviceType 9 and 22).
#include "chips/common/generic.h"
#include "chips/sector_write/sector_write.h"
#include "core/family.h"

namespace tilvar {

Family SectorFlashFamily() {
  Family f;
  f.name = "Sector-write flash";
  f.handlers = {{Handler::AT29C, &AT29C_Click}};
  f.rows = {
      {{9},
       {Run(GenericRead), Run(SectorProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(SectorChipErase),
        Run(SectorIdAtmel)}},
      {{22},
       {Run(GenericRead), Run(SectorProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(SectorChipErase),
        Run(SectorIdWinbond)}},
  };
  return f;
}

}  // namespace tilvar
