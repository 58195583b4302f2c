// Parallel EEPROMs (DeviceType 5, 7) and RAM (SRAM 21, NVRAM 20): the
// byte-wide parts that need at most a page write and no flash command set.
#include "chips/common/generic.h"
#include "chips/eeprom/eeprom.h"
#include "chips/eeprom/ram.h"
#include "core/family.h"

namespace tilvar {

namespace {

// An SRAM test writes its own patterns.
bool NeedsFile(const Session& s, Command c) {
  if (s.profile.DeviceType == 21) return false;
  return c == Command::Program || c == Command::Verify;
}

}  // namespace

Family EepromRamFamily() {
  Family f;
  f.name = "EEPROM and RAM";
  f.handlers = {{Handler::M28C, &M28C_Click},
                {Handler::AT28Cxxx, &AT28Cxxx_Click},
                {Handler::SRAM, &SRAM_Click},
                {Handler::DS12XX, &DS12XX_Click}};
  f.rows = {
      {{5}, {Run(GenericRead), Run(EepromByteProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(EepromSetFF), kNothing}},
      {{7}, {Run(GenericRead), Run(At28PageProgram), Run(GenericVerify), Run(GenericBlankCheck), kM2, kNothing}},
      {{20}, {Run(GenericRead), Run(NvramProgram), Run(GenericVerify), Run(GenericBlankCheck), kM2, kNothing}},
      {{21}, {kNothing, Run(SramTest), kNothing, kM1, kM2, kNothing}},
  };
  f.needsFile = &NeedsFile;
  return f;
}

}  // namespace tilvar
