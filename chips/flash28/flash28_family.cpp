// The 12 V flash (28F, Am28FxxxA: DeviceType 3; MX28F: 31; SST28SF040A and
// LE28F4001: 25, 26) and the Intel boot-block and flash-file parts (19).
#include "chips/flash28/flash12v.h"
#include "chips/common/generic.h"
#include "chips/flash28/intel_flash.h"
#include "core/family.h"

namespace tilvar {

Family Flash28Family() {
  Family f;
  f.name = "12 V and Intel flash";
  f.handlers = {{Handler::M28F, &M28F_Click},
                {Handler::MX28F, &MX28F20001Click},
                {Handler::SST28xF040, &SST28xF040A1Click},
                {Handler::i28Fx00, &i28Fx00_Click}};
  f.rows = {
      {{3},
       {Run(GenericRead), Run(Flash28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Flash28Erase),
        Run(Flash28Id)}},
      {{31}, {Run(GenericRead), Run(Mx28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Mx28Erase), kNothing}},
      {{25},
       {Run(GenericRead), Run(Sst28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Sst28ChipErase),
        Run(Sst28Id)}},
      {{26},
       {Run(GenericRead), Run(Sst28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Sst28SectorErase),
        Run(Sst28Id)}},
      {{19},
       {Run(GenericRead), Run(IntelProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(IntelErase),
        Run(IntelId)}},
  };
  return f;
}

}  // namespace tilvar
