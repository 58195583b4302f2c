// The Intel 16-bit boot-block flashes: word mode on the TSOP48 adapter (46)
// and the 28F800C3 on the modified 16-bit EPROM adapter (47).
#include "chips/boot16/boot16.h"
#include "chips/common/generic.h"
#include "chips/common/word_bus.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (boot16_chips.cpp).
std::vector<MenuFragment> Boot16Menus();

Family Boot16Family() {
  Family f;
  f.name = "Intel 16-bit boot-block flash";
  f.menus = Boot16Menus();
  f.handlers = {{Handler::N28F4001, &N28F4001Click, {DeviceType::Intel16}},
                {Handler::i28F800C3B, &i28F800C3B1Click, {DeviceType::Intel16EpromAdapter}}};
  const PanelRule group{"p28Fx00setting", "", true};
  f.rows = {
      {{DeviceType::Intel16},
       {Run(WordRead), Run(Boot16Program), Run(WordVerify), Run(WordBlankCheck), Run(Boot16Erase), Run(Boot16Id)},
       group},
      // The blank check reads both lanes as the read does: an M1 here would
      // leave the user no way to check the chip on this adapter.
      {{DeviceType::Intel16EpromAdapter},
       {Run(GenericRead), Run(Boot16PairProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(Boot16PairErase),
        Run(Boot16PairId)},
       group},
  };
  return f;
}

}  // namespace tilvar
