// Parallel EEPROMs (DeviceType 5, 7) and RAM (SRAM 21, NVRAM 20): the
// byte-wide parts that need at most a page write and no flash command set.
#include "chips/common/generic.h"
#include "chips/common/page_size_box.h"
#include "chips/eeprom/eeprom.h"
#include "chips/eeprom/ram.h"
#include "core/family.h"
#include "core/menu_rows.h"

namespace tilvar {

// The family's part of the device menu (eeprom_chips.cpp).
std::vector<MenuFragment> EepromMenus();

namespace {

// An SRAM test writes its own patterns.
bool NeedsFile(const Session& s, Command c) {
  if (s.profile.DeviceType == DeviceType::Sram) return false;
  return c == Command::Program || c == Command::Verify;
}

}  // namespace

Family EepromRamFamily() {
  Family f;
  f.name = "EEPROM and RAM";
  f.menus = EepromMenus();
  f.handlers = {{Handler::M28C, &M28C_Click, {DeviceType::Eeprom28C}},
                {Handler::AT28Cxxx, &AT28Cxxx_Click, {DeviceType::EepromPage}},
                {Handler::SRAM, &SRAM_Click, {DeviceType::Sram}},
                {Handler::DS12XX, &DS12XX_Click, {DeviceType::Nvram}}};
  f.rows = {
      {{DeviceType::Eeprom28C}, {Run(GenericRead), Run(EepromByteProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(EepromSetFF), kNothing},
       {"p27CSettings", "", true, false, false, false, kIdOff}},
      {{DeviceType::EepromPage}, {Run(GenericRead), Run(At28PageProgram), Run(GenericVerify), Run(GenericBlankCheck), kM2, kNothing},
       {"p29CxxxSetting", "", false, false, false, false, kIdOff, &PageSizeBox}},
      {{DeviceType::Nvram}, {Run(GenericRead), Run(NvramProgram), Run(GenericVerify), Run(GenericBlankCheck), kM2, kNothing}},
      {{DeviceType::Sram}, {kNothing, Run(SramTest), kNothing, kM1, kM2, kNothing}},
  };
  f.needsFile = &NeedsFile;
  return f;
}

}  // namespace tilvar
