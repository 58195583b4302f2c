// Electrically erasable EPROMs (DeviceType 24, 30, 37), parallel EEPROMs (5,
// 7) and RAM (SRAM 21, NVRAM 20): the byte-wide parts that need at most a
// page write and no flash command set.
#include "chips/parallel/ee_eprom.h"
#include "chips/parallel/eeprom.h"
#include "chips/parallel/eprom.h"
#include "chips/parallel/generic.h"
#include "chips/parallel/ram.h"
#include "core/family.h"

namespace tilvar {

namespace {

std::vector<Question> JumperQuestions(const Session& s, Command c) {
  const int32_t type = s.profile.DeviceType;
  if (c != Command::Erase || (type != 24 && type != 37)) return {};
  return {{JumperEraseBox(type), false}, {JumperEraseEndBox(), false}};
}

// An SRAM test writes its own patterns.
bool NeedsFile(const Session& s, Command c) {
  if (s.profile.DeviceType == 21) return false;
  return c == Command::Program || c == Command::Verify;
}

}  // namespace

Family EepromRamFamily() {
  Family f;
  f.name = "EEPROM and RAM";
  f.handlers = {{Handler::M27E, &M27E_Click},   {Handler::MX26C, &MX26C10001Click}, {Handler::SST37VF, &SST37VF_Click},
                {Handler::M28C, &M28C_Click},   {Handler::AT28Cxxx, &AT28Cxxx_Click}, {Handler::SRAM, &SRAM_Click},
                {Handler::DS12XX, &DS12XX_Click}};
  f.rows = {
      {{24}, {Run(EpromRead), Run(EpromProgram), Run(EpromVerify), Run(GenericBlankCheck), Run(JumperErase), kNothing}},
      {{30}, {Run(EpromRead), Run(Mx26cProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(Mx26cErase), kNothing}},
      {{37}, {Run(GenericRead), Run(Sst37Program), Run(GenericVerify), Run(GenericBlankCheck), Run(JumperErase), kNothing}},
      {{5}, {Run(GenericRead), Run(EepromByteProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(EepromSetFF), kNothing}},
      {{7}, {Run(GenericRead), Run(At28PageProgram), Run(GenericVerify), Run(GenericBlankCheck), kM2, kNothing}},
      {{20}, {Run(GenericRead), Run(NvramProgram), Run(GenericVerify), Run(GenericBlankCheck), kM2, kNothing}},
      {{21}, {kNothing, Run(SramTest), kNothing, kM1, kM2, kNothing}},
  };
  f.questions = &JumperQuestions;
  f.needsFile = &NeedsFile;
  return f;
}

}  // namespace tilvar
