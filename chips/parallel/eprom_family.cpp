// The UV EPROM family: the 27Cxxx and 27xxx menu groups and the M87C256.
#include "chips/parallel/eprom.h"
#include "chips/parallel/generic.h"
#include "core/family.h"

namespace tilvar {

Family UvEpromFamily() {
  Family f;
  f.name = "UV EPROM";
  f.handlers = {{Handler::M27C, &M27C_Click}, {Handler::M27, &M27_Click}};
  f.rows = {
      {{0, 13}, {Run(EpromRead), Run(EpromProgram), Run(EpromVerify), Run(GenericBlankCheck), kM2, kNothing}},
      {{33}, {Run(M87C256Read), Run(M87C256Program), Run(M87C256Verify), Run(M87C256BlankCheck), kM2, kNothing}},
  };
  return f;
}

}  // namespace tilvar
