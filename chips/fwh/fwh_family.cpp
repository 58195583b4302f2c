// The Firmware Hub and LPC flash family: the Intel command-set parts (34) and
// the JEDEC command-set parts (35).
#include "chips/fwh/fwh.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (fwh_chips.cpp).
std::vector<MenuFragment> FwhMenus();

Family FwhFamily() {
  Family f;
  f.name = "Firmware hub / LPC flash";
  f.menus = FwhMenus();
  f.handlers = {{Handler::N82802AB, &N82802AB_Click, {DeviceType::FwhIntel}},
                {Handler::SST49LF002, &SST49LF002_Click, {DeviceType::FwhJedec}}};
  const PanelRule hub{"pFirwareHubSetting", "", true};
  f.rows = {
      {{DeviceType::FwhIntel},
       {Run(FwhRead), Run(FwhIntelProgram), Run(FwhVerify), Run(FwhBlankCheck), Run(FwhBlockErase),
        Run(FwhIntelId)},
       hub, IdRead::AsProgram},
      {{DeviceType::FwhJedec},
       {Run(FwhRead), Run(FwhJedecProgram), Run(FwhVerify), Run(FwhBlankCheck), Run(FwhChipErase),
        Run(FwhJedecId)},
       hub, IdRead::AsProgram},
  };
  return f;
}

}  // namespace tilvar
