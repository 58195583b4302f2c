// The EPROMs: UV erased (the 27Cxxx and 27xxx menu groups and the M87C256)
// and electrically erased (W27x/SST27SF 24, MX26C 30, SST37VF 37).
#include "chips/eprom/ee_eprom.h"
#include "chips/eprom/eprom.h"
#include "chips/common/generic.h"
#include "core/family.h"

namespace tilvar {

namespace {

std::vector<Question> JumperQuestions(const Session& s, Command c) {
  const int32_t type = s.profile.DeviceType;
  if (c != Command::Erase || (type != 24 && type != 37)) return {};
  return {{JumperEraseBox(type), false}, {JumperEraseEndBox(), false}};
}

}  // namespace

Family UvEpromFamily() {
  Family f;
  f.name = "EPROM";
  f.handlers = {{Handler::M27C, &M27C_Click},
                {Handler::M27, &M27_Click},
                {Handler::M27E, &M27E_Click},
                {Handler::MX26C, &MX26C10001Click},
                {Handler::SST37VF, &SST37VF_Click}};
  f.rows = {
      {{0, 13}, {Run(EpromRead), Run(EpromProgram), Run(EpromVerify), Run(GenericBlankCheck), kM2, kNothing}},
      {{33}, {Run(M87C256Read), Run(M87C256Program), Run(M87C256Verify), Run(M87C256BlankCheck), kM2, kNothing}},
      {{24}, {Run(EpromRead), Run(EpromProgram), Run(EpromVerify), Run(GenericBlankCheck), Run(JumperErase), kNothing}},
      {{30}, {Run(EpromRead), Run(Mx26cProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(Mx26cErase), kNothing}},
      {{37}, {Run(GenericRead), Run(Sst37Program), Run(GenericVerify), Run(GenericBlankCheck), Run(JumperErase), kNothing}},
  };
  f.questions = &JumperQuestions;
  return f;
}

}  // namespace tilvar
