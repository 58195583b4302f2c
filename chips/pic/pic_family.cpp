// The PIC microcontrollers: DeviceType 17 (flash), 16 (14-bit OTP), 18 (12-bit
// OTP); the device menu's PIC18F leaves are pic18_family.cpp's.
#include "chips/pic/pic.h"
#include "chips/pic/pic_session_words.h"
#include "chips/pic/pic_state.h"
#include "core/family.h"
#include "core/menu_rows.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

// The family's part of the device menu (pic_chips.cpp).
std::vector<MenuFragment> PicMenus();

namespace {

std::vector<Question> PicQuestions(const Session& s, Command c) {
  const DeviceType type = s.profile.DeviceType;
  if (c == Command::Program && (type == DeviceType::PicOtp14 || type == DeviceType::PicOtp12))
    return {{T(kPicProgramQuestion), true}};
  return {};
}

void Readouts(Session& s) {
  if (s.profile.PicMode) SetFuses(s);
}

// A blank part in the buffer: the word area as the PIC files lay it out.
bool FillBuffer(const Session& s, ChipBuffer& b) {
  const DeviceType type = s.profile.DeviceType;
  if (type == DeviceType::PicOtp14 || type == DeviceType::PicFlash) {
    for (uint32_t w = 0; w < 8200; ++w) b.SetWord(w, 0x3FFF);
    for (uint32_t w = 8200; w < 16384; ++w) b.SetWord(w, 0);
    return true;
  }
  if (type == DeviceType::PicOtp12) {
    const PicState& p = PicOf(s);
    uint32_t w = 0;
    for (; w < p.PicProgramSize && w < ChipBuffer::kWords; ++w) b.SetWord(w, 0x0FFF);
    for (uint32_t i = 0; i < p.PicIdWordCount; ++i) b.SetWord(uint64_t{w} + i, 0);
    b.SetWord(p.PicConfigAddress, 0x0FFF);
    return true;
  }
  return false;
}

void AfterLoad(Session& s, InputFormat) {
  if (s.profile.PicMode) AfterPicLoad(s);
}

// The first word of the file wider than its memory: masked it would program
// other bits than the file says.
std::vector<std::string> FileProblems(const Session& s) {
  const PicState& p = PicOf(s);
  if (!s.profile.PicMode || !p.WideWordLoaded) return {};
  const int bits = p.Pic12BitCore ? 12 : p.WideWordAddress >= kPicDataEepromWord ? 8 : 14;
  return {Format(T("Słowo 0x%04X ma wartość 0x%04X, szerszą niż %d bitów pamięci układu %s  "), p.WideWordAddress,
                 p.WideWordValue, bits, s.controls.edDevice.c_str())};
}

// A blank buffer: the blank configuration word, no word of a file.
void ConfigWordBlank(Session& s) {
  PicOf(s).PicConfigWord = 0x3FFF;
  PicOf(s).WideWordLoaded = false;
}

// The tWC track bar sets the wait of the flash parts' program cycle (its
// number as microseconds) and the OTP parts' pulse width (as ticks).
void TrackBar(Session& s, bool twp, int32_t value) {
  if (twp) return;
  PicOf(s).PicProgramCycle = Micros{value};
  PicOf(s).PicOtpPulse = Ticks{value};
}

void DumpRows(const Session& s, std::vector<std::pair<std::string, std::string>>& rows) {
  const PicState& p = PicOf(s);
  auto hex4 = [&](const char* name, uint32_t v) { rows.emplace_back(name, Format(" 0x%.4X", v)); };
  hex4("PIC size", p.PicProgramSize);
  hex4("PIC ID", p.PicIdAddress);
  hex4("PIC config", p.PicConfigAddress);
  hex4("PIC word", p.PicConfigWord);
  hex4("PIC EEPROM", p.PicDataEepromSize);
}

}  // namespace

Family PicFamily() {
  Family f;
  f.name = "PIC";
  f.menus = PicMenus();
  f.handlers = {{Handler::M12C, &M12C_Click, {DeviceType::PicOtp14, DeviceType::PicFlash, DeviceType::PicOtp12}}};
  f.rows = {
      {{DeviceType::PicFlash},
       {Run(PicRead), Run(PicProgram), Run(PicVerify), Run(PicBlank), Run(PicErase), Run(PicGetId)},
       {"pPICSettings", "", true}, IdRead::AsProgram},
      {{DeviceType::PicOtp14},
       {Run(PicRead), Run(Otp14Program), Run(PicVerify), kM1, kM2, kNothing},
       {"pPICSettings", "", true, false, false, false, kEraseButtonOff | kIdButtonOff}, IdRead::AsProgram},
      {{DeviceType::PicOtp12},
       {Run(Otp12Read), Run(Otp12Program), Run(Otp12Verify), Run(Otp12Blank), kM2, kNothing},
       {"pPICSettings", "", false, false, false, false, kEraseButtonOff | kIdButtonOff}},
  };
  f.questions = &PicQuestions;
  f.readouts = &Readouts;
  f.fillBuffer = &FillBuffer;
  f.afterLoad = &AfterLoad;
  f.fileLayout = &PicLayoutOf;
  f.fileAreas = &PicFileAreas;
  f.fileProblems = &FileProblems;
  f.bufferRefilled = &ConfigWordBlank;
  f.trackBar = &TrackBar;
  f.dumpRows = &DumpRows;
  return f;
}

}  // namespace tilvar
