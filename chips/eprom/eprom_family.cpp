// The EPROMs: UV erased (the 27Cxxx and 27xxx menu groups and the M87C256)
// and electrically erased (W27x/SST27SF 24, MX26C 30, SST37VF 37).
#include "chips/eprom/ee_eprom.h"
#include "chips/eprom/eprom.h"
#include "chips/common/generic.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (eprom_chips.cpp).
std::vector<MenuFragment> EpromMenus();

namespace {

std::vector<Question> JumperQuestions(const Session& s, Command c) {
  const DeviceType type = s.profile.DeviceType;
  if (c != Command::Erase || (type != DeviceType::EeEprom && type != DeviceType::Sst37VF)) return {};
  return {{JumperEraseBox(type), false}, {JumperEraseEndBox(), false}};
}

}  // namespace

Family UvEpromFamily() {
  Family f;
  f.name = "EPROM";
  f.menus = EpromMenus();
  f.handlers = {{Handler::M27C, &M27C_Click, {DeviceType::Eprom27C, DeviceType::M87C256}},
                {Handler::M27, &M27_Click, {DeviceType::Eprom27}},
                {Handler::M27E, &M27E_Click, {DeviceType::EeEprom}},
                {Handler::MX26C, &MX26C10001Click, {DeviceType::Mx26C}},
                {Handler::SST37VF, &SST37VF_Click, {DeviceType::Sst37VF}}};
  // The EPROM settings group: no erase and no ID for the UV parts, no ID for
  // the electrically erased ones.
  const PanelRule uv{"p27CSettings", "", true, false, false, false, kEraseOff | kIdOff};
  const PanelRule ee{"p27CSettings", "", true, false, false, false, kIdOff};
  f.rows = {
      {{DeviceType::Eprom27C, DeviceType::Eprom27}, {Run(EpromRead), Run(EpromProgram), Run(EpromVerify), Run(GenericBlankCheck), kM2, kNothing},
       uv},
      {{DeviceType::M87C256}, {Run(M87C256Read), Run(M87C256Program), Run(M87C256Verify), Run(M87C256BlankCheck), kM2, kNothing},
       uv},
      {{DeviceType::EeEprom}, {Run(EpromRead), Run(EpromProgram), Run(EpromVerify), Run(GenericBlankCheck), Run(JumperErase), kNothing},
       ee},
      {{DeviceType::Mx26C}, {Run(EpromRead), Run(Mx26cProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(Mx26cErase), kNothing},
       ee},
      {{DeviceType::Sst37VF}, {Run(GenericRead), Run(Sst37Program), Run(GenericVerify), Run(GenericBlankCheck), Run(JumperErase), kNothing},
       ee},
  };
  f.questions = &JumperQuestions;
  return f;
}

}  // namespace tilvar
