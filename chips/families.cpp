#include "chips/families.h"

#include "chips/device_menu.h"
#include "core/family.h"

namespace tilvar {

// Each family's description, defined beside its routines.
Family UvEpromFamily();
Family JedecFlashFamily();
Family I2cFamily();
Family EepromRamFamily();
Family Mcs51Family();
Family AvrFamily();
Family Mcs48Family();
Family Flash28Family();
Family PicFamily();
Family Pic18Family();
Family SectorFlashFamily();
Family SpiFamily();
Family MicrowireFamily();
Family Cat64lcFamily();
Family FwhFamily();
Family Boot16Family();

void RegisterFamilies() {
  static const bool done = [] {
    // One line per family.
    RegisterFamily(UvEpromFamily());
    RegisterFamily(JedecFlashFamily());
    RegisterFamily(I2cFamily());
    RegisterFamily(EepromRamFamily());
    RegisterFamily(Mcs51Family());
    RegisterFamily(AvrFamily());
    RegisterFamily(Mcs48Family());
    RegisterFamily(Flash28Family());
    RegisterFamily(PicFamily());
    RegisterFamily(Pic18Family());
    RegisterFamily(SectorFlashFamily());
    RegisterFamily(SpiFamily());
    RegisterFamily(MicrowireFamily());
    RegisterFamily(Cat64lcFamily());
    RegisterFamily(FwhFamily());
    RegisterFamily(Boot16Family());
    SetDeviceMenu(DeviceMenu());
    return true;
  }();
  (void)done;
}

}  // namespace tilvar
