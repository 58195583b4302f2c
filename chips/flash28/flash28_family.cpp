// The 12 V flash (28F, Am28FxxxA: DeviceType 3; MX28F: 31; SST28SF040A and
// LE28F4001: 25, 26) and the Intel boot-block and flash-file parts (19).
#include "chips/flash28/flash12v.h"
#include "chips/common/generic.h"
#include "chips/flash28/intel_flash.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (flash28_chips.cpp).
std::vector<MenuFragment> Flash28Menus();

Family Flash28Family() {
  Family f;
  f.name = "12 V and Intel flash";
  f.menus = Flash28Menus();
  f.handlers = {{Handler::M28F, &M28F_Click, {DeviceType::Flash28F}},
                {Handler::MX28F, &MX28F20001Click, {DeviceType::Mx28F}},
                {Handler::SST28xF040, &SST28xF040A1Click, {DeviceType::Sst28SF, DeviceType::Le28F}},
                {Handler::i28Fx00, &i28Fx00_Click, {DeviceType::IntelFlash}}};
  const PanelRule f28{"pF28Settings", "", true};
  const PanelRule intel{"p28Fx00setting", "", true};
  f.rows = {
      {{DeviceType::Flash28F},
       {Run(GenericRead), Run(Flash28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Flash28Erase),
        Run(Flash28Id)},
       f28, IdRead::AsProgram},
      {{DeviceType::Mx28F}, {Run(GenericRead), Run(Mx28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Mx28Erase), kNothing},
       f28},
      {{DeviceType::Sst28SF},
       {Run(GenericRead), Run(Sst28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Sst28ChipErase),
        Run(Sst28Id)},
       intel},
      {{DeviceType::Le28F},
       {Run(GenericRead), Run(Sst28Program), Run(GenericVerify), Run(GenericBlankCheck), Run(Sst28SectorErase),
        Run(Sst28Id)},
       intel},
      {{DeviceType::IntelFlash},
       {Run(GenericRead), Run(IntelProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(IntelErase),
        Run(IntelId)},
       intel, IdRead::AsProgram},
  };
  return f;
}

}  // namespace tilvar
