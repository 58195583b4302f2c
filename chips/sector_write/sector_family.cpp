// Sector-write flash (AT29C / W29EE, DeviceType 9 and 22).
#include "chips/common/generic.h"
#include "chips/common/page_size_box.h"
#include "chips/sector_write/sector_write.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (sector_write_chips.cpp).
std::vector<MenuFragment> SectorWriteMenus();

Family SectorFlashFamily() {
  Family f;
  f.name = "Sector-write flash";
  f.menus = SectorWriteMenus();
  f.handlers = {{Handler::AT29C, &AT29C_Click, {DeviceType::SectorWrite, DeviceType::SectorWriteWinbond}}};
  const PanelRule group{"p29CxxxSetting", "", false, false, false, false, 0, &PageSizeBox};
  f.rows = {
      {{DeviceType::SectorWrite},
       {Run(GenericRead), Run(SectorProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(SectorChipErase),
        Run(SectorIdAtmel)},
       group, IdRead::At5V},
      {{DeviceType::SectorWriteWinbond},
       {Run(GenericRead), Run(SectorProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(SectorChipErase),
        Run(SectorIdWinbond)},
       group, IdRead::At5V},
  };
  return f;
}

}  // namespace tilvar
