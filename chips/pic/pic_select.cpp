// PIC selection: the menu handler, the configuration tables and the editor of
// the group " Ustawienia PIC ".
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "chips/pic/pic.h"
#include "chips/pic/pic_chips.h"
#include "chips/pic/pic_state.h"
#include "core/panel_hooks.h"
#include "chips/pic/pic_session_words.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

// Per row: code-protect options (4), oscillator options (8), brown-out
// options (4), check-box masks (8, slot order WatchDog .. Debugger). A mask of
// 0x4000 or more is an active-low bit (m & 0x3FFF set when unchecked).
struct ConfigRow {
  uint16_t cp[4];
  uint16_t osc[8];
  uint16_t bor[4];
  uint16_t box[8];
};

// Rows 0-3, 8, 9, 11 and 12 (the OTP parts) follow the parts' configuration
// words: 12C5xx FOSC1:0, WDTE bit 2, CP bit 3, MCLRE bit 4; 16C505 FOSC2:0,
// WDTE bit 3, CP bit 4, MCLRE bit 5; 16C62x CP1:CP0 in bits 5:4 and 13:12,
// BODEN bit 6; 16C71x CP in bits 13:7 and 5:4; 12C67x FOSC2:0, WDTE bit 3,
// PWRTE bit 4 (low), CP1:CP0 in 6:5 and 13:8, MCLRE bit 7.
constexpr ConfigRow kConfigTable[16] = {
    /*0*/ {{0, 0x8}, {0, 1, 2, 3}, {}, {0x4, 0, 0x10, 0, 0, 0, 0, 0}},
    /*1*/ {{0, 0x3030}, {0, 1, 2, 3}, {}, {0x4, 0x8008, 0, 0x40, 0, 0, 0, 0}},
    /*2*/ {{0, 0x2020, 0x3030}, {0, 1, 2, 3}, {}, {0x4, 0x8008, 0, 0x40, 0, 0, 0, 0}},
    /*3*/ {{0, 0x1010, 0x2020, 0x3030}, {0, 1, 2, 3}, {}, {0x4, 0x8008, 0, 0x40, 0, 0, 0, 0}},
    /*4*/ {{0, 0x3FF0}, {0, 1, 2, 3}, {}, {0x4, 0x8008, 0, 0, 0, 0, 0, 0}},
    /*5*/ {{0, 0x1400, 0x2800, 0x3C00}, {0, 1, 2, 3, 0x10, 0x11, 0x12, 0x13}, {}, {0x4, 0x8008, 0x8020, 0x40, 0x80, 0x100, 0, 0}},
    /*6*/ {{0, 0x3030}, {0, 1, 2, 3}, {}, {0x4, 0x8008, 0, 0x40, 0x80, 0x8100, 0x200, 0x8800}},
    /*7*/ {{0, 0x1010, 0x2020, 0x3030}, {0, 1, 2, 3}, {}, {0x4, 0x8008, 0, 0x40, 0x80, 0x8100, 0x200, 0x8800}},
    /*8*/ {{0, 0x3FB0}, {0, 1, 2, 3}, {}, {0x4, 0x8008, 0, 0x40, 0, 0, 0, 0}},
    /*9*/ {{0, 0x10}, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {0x8, 0, 0x20, 0, 0, 0, 0, 0}},
    /*10*/ {{0, 0x2000}, {0, 1, 2, 3}, {0, 0x200, 0x400, 0x600}, {0x4, 0x8008, 0, 0x40, 0x80, 0x8100, 0, 0x8800}},
    /*11*/ {{0, 0x3F60}, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {0x8, 0x8010, 0x80, 0, 0, 0, 0, 0}},
    /*12*/ {{0, 0x3F60}, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {0x8, 0x8010, 0x80, 0, 0, 0, 0, 0}},
    /*13*/ {{0, 0x3000}, {0, 1, 2, 3, 0x10, 0x11, 0x12, 0x13}, {}, {0x4, 0x8008, 0x8020, 0x40, 0x80, 0x100, 0, 0}},
    /*14*/ {{0, 0x1000, 0x2000, 0x3000}, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {0x8, 0x8010, 0x20, 0x40, 0, 0x8100, 0x8080, 0}},
    /*15*/ {{0, 0x2000}, {0, 1, 2, 3, 0x10, 0x11, 0x12, 0x13}, {0, 0x200, 0x400, 0x600}, {0x4, 0x8008, 0x20, 0x40, 0x80, 0x8100, 0x1000, 0x8800}},
};

// Option names per page: the oscillator list first, then code protect, then brown-out.
const std::vector<const char*>& OptionNames(int page) {
  static const std::vector<const char*> pages[16] = {
      /*0*/ {" LP", " XT", " IntRC", " ExtRC", TN(" Włączona"), TN(" Wyłączona")},
      /*1*/ {" LP", " XT", " HS", " RC", " 0000h-03FFh", " 0200h-03FFh", TN(" Wyłączona")},
      /*2*/ {" LP", " XT", " HS", " RC", " 0000h-07FFh", " 0200h-07FFh", " 0400h-07FFh", TN(" Wyłączona")},
      /*3*/ {" LP", " XT", " HS", " RC", TN(" Włączona"), TN(" Wyłączona")},
      /*4*/ {" LP", " XT", " HS", " ExtClk", " IntRC I/O", " IntRC CLKOUT", " ER I/O", " ER CLKOUT", " 0000h-03FFh",
             " 0200h-03FFh", TN(" Włączona"), TN(" Wyłączona")},
      /*5*/ {" LP", " XT", " HS", " ExtClk", " IntRC I/O", " IntRC CLKOUT", " ER I/O", " ER CLKOUT", " 0000h-07FFh",
             " 0200h-07FFh", " 0400h-07FFh", TN(" Wyłączona")},
      /*6*/ {" LP", " XT", " HS", " RC", " 0000h-0FFFh", " 0800h-0FFFh", " 0F00h-0FFFh", TN(" Wyłączona")},
      /*7*/ {" LP", " XT", " HS", " RC", " 0000h-1FFFh", " 1000h-1FFFh", " 1F00h-1FFFh", TN(" Wyłączona")},
      /*8*/ {" LP", " XT", " HS", " EC", " IntRC I/O", " IntRC CLKOUT", " ExtRC I/O", " ExtRC CLKOUT", TN(" Włączona"),
             TN(" Wyłączona")},
      /*9*/ {" LP", " XT", " HS", " RC", TN(" Włączona"), TN(" Wyłączona"), " 0000h-07FFh", " 0000h-03FFh", " 0000h-00FFh",
             TN(" WRT Wył.")},
      /*10*/ {" LP", " XT", " HS", " RC", TN(" Włączona"), TN(" Wyłączona"), " 0000h-0FFFh", " 0000h-07FFh", " 0000h-00FFh",
              TN(" WRT Wył.")},
      /*11*/ {" LP", " XT", " HS", " EC", " IntRC I/O", " IntRC CLKOUT", " ExtRC I/O", " ExtRC CLKOUT", TN(" Włączona"),
              TN(" Wyłączona")},
      /*12*/ {" LP", " XT", " HS", " EC", " IntRC I/O", " IntRC CLKOUT", " ExtRC I/O", " ExtRC CLKOUT", TN(" Włączona"),
              TN(" Wyłączona")},
      /*13*/ {" LP", " XT", " HS", " ExtClK", " IntRC I/O", " IntRC CLKOUT", " ER I/O", " ER CLKOUT", TN(" Włączona"),
              TN(" Wyłączona")},
      /*14*/ {" LP", " XT", " HS", " EC I/O", " IntOSC I/O", " IntOSC CLKOUT", " RC I/O", " RC ClkOut", " Bandgap 00b",
              " Bandgap 01b", " Bandgap 10b", " Bandgap 11b", TN(" Domylne")},
      /*15*/ {" LP", " XT", " HS", " EC I/O", " IntOSC I/O", " IntOSC CLKOUT", " RC I/O", " RC ClkOut", TN(" Włączona"),
              TN(" Wyłączona"), "0000h-05FFh", " 0000h-03FFh", " 0000h-01FFh", TN(" WRT Wył.")},
  };
  return pages[page & 15];
}

constexpr const char* kBoxCaptions[8] = {TN("WatchDog"), TN("Power-up Timer"), "MCLRE/RA5", TN("Brown-out Enable"),
                                         TN("LowVoltage Prog."), TN("CP  EEPROM"), "WRT", TN("Debugger")};

void Show(Session& s, int slot, bool visible) { PicOf(s).boxVisible[slot - 1] = visible; }

// The configuration word from the stored option values, into the buffer.
void StoreConfig(Session& s) {
  PicState& p = PicOf(s);
  uint16_t w = 0;
  for (const auto& l : p.lists) w |= l.stored;
  for (uint16_t v : p.boxStored) w |= v;
  p.PicConfigWord = static_cast<uint16_t>(w & p.PicConfigMask);
  s.buf.SetWord(p.PicConfigAddress, p.PicConfigWord);
  p.edPIC_cfg = Format(" 0x%.4X", p.PicConfigWord);
}

void FillLists(Session& s) {
  PicState& p = PicOf(s);
  const ConfigRow& row = kConfigTable[p.PicTypeIndex & 15];
  const auto& names = OptionNames(p.PicNamePage);
  size_t next = 0;
  const auto fill = [&](PicState::OptionList& l, const uint16_t* values, int n) {
    l = {};
    int count = 1;
    for (int k = 1; k < n; ++k) count += values[k] > 0;
    for (int k = 0; k < count; ++k) {
      l.values.push_back(values[k]);
      l.names.push_back(next < names.size() ? names[next] : "");
      ++next;
    }
  };
  fill(p.lists[0], row.osc, 8);
  fill(p.lists[1], row.cp, 4);
  fill(p.lists[2], row.bor, 4);
  for (int k = 0; k < 8; ++k) {
    p.boxMask[k] = row.box[k];
    p.boxStored[k] = 0;
  }
}

}  // namespace

void M12C_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const PicChip* r = PicRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    PicState& p = PicOf(s);
    DeviceProfile& f = s.profile;
    // 2. The editor's controls as the part has them.
    for (int k = 0; k < 8; ++k) {
      p.boxCaption[k] = kBoxCaptions[k];
      Show(s, k + 1, (r->boxes >> k) & 1);
    }
    p.boxCaption[2] = r->mclreCaption;
    p.boxCaption[6] = r->wrtCaption;
    p.brownOutVisible = *r->brownOutLabel != 0;
    p.lbBrownOut = p.brownOutVisible ? r->brownOutLabel : TN("Brown-out");
    p.lbCodeP = r->codeProtectLabel;
    for (auto& l : p.lists) l = {};
    s.controls.edOffset_enabled = false;
    // 3.
    f.PicMode = true;
    f.DeviceType = r->type;
    f.ChipPackage = chip.package;
    f.ProgramPulseTicks = chip.programPulse.count;
    const bool flash = r->type == DeviceType::PicFlash;
    // The flash parts wait a time in microseconds for each program cycle;
    // the OTP parts give each pulse a width in ticks. The common pair shows
    // the part's number either way.
    p.PicProgramCycle = r->programCycle;
    p.PicOtpPulse = chip.writeCycle;
    f.WriteCycleTicks = flash ? r->programCycle.count : chip.writeCycle.count;
    SetBufferSize(s, chip.size);
    p.PicProgramSize = chip.size;
    p.PicDataEepromSize = r->eepromBytes;
    p.PicTypeIndex = r->configRow;
    p.PicNamePage = r->namePage;
    p.PicConfigMask = r->configMask;
    p.PicBlankSum = r->blankSum;
    p.PicSumAddend = r->sumAddend;
    p.PicOsccalKept = r->osccalKept;
    p.Pic12BitCore = chip.cells == CellLayout::PicWords12;
    // 12-bit core: IDs after program memory, configuration at 0xFFF.
    p.PicIdAddress = p.Pic12BitCore ? chip.size : 0x2000;
    p.PicIdWordCount = 4;
    p.PicConfigAddress = p.Pic12BitCore ? 0xFFF : 0x2007;
    p.PicWordMask = p.Pic12BitCore ? 0x0FFF : 0x3FFF;
    // "MCLRE +5V" holds a flash part out of reset after a run.
    p.cbMCLRE5_enabled = flash;
    // 5.
    f.SerialDevice = true;
    p.PicConfigWord = static_cast<uint16_t>(s.buf.Word(p.PicConfigAddress) & p.PicWordMask);
    if (flash) {
      s.controls.cbSkip_0xFF_caption = T("Nie zapisuj 3FFF ");
      f.Skip0xFF = true;
    }
    // 6.
    FillLists(s);
    p.edPICtype = Format("%d", p.PicTypeIndex);
    p.edPICtype2 = Format("%d", p.PicNamePage);
    p.edPICcfgMask = Format(" 0x%.4X", p.PicConfigMask);
    p.edPICbk = Format(" 0x%.4X", p.PicBlankSum);
    p.PicUsedWords = CountPicUsedWords(s);
    return chip.dipPattern;
  });
}

void cbPICChange(Session& s, int list, int index) {
  if (list < 0 || list > 2) return;
  PicState::OptionList& l = PicOf(s).lists[list];
  if (index < 0 || index >= static_cast<int>(l.values.size())) return;
  l.index = index;
  l.stored = l.values[static_cast<size_t>(index)];
  StoreConfig(s);
}

void cbWDTEClick(Session& s, int slot, bool checked) {
  if (slot < 1 || slot > 8) return;
  PicState& p = PicOf(s);
  const uint16_t m = p.boxMask[slot - 1];
  p.boxChecked[slot - 1] = checked;
  uint16_t v = 0;
  if (m < 0x4000) {
    if (checked) v = m;
  } else if (!checked) {
    v = m & 0x3FFF;
  }
  p.boxStored[slot - 1] = v;
  StoreConfig(s);
}

void SetFuses(Session& s) {
  PicState& p = PicOf(s);
  // Shown from the buffer; PicConfigWord and PicIdValue stay as the last
  // load, read or edit set them (a load keeps the word as the file had it).
  const uint16_t word = s.buf.Word(p.PicConfigAddress);
  p.edPIC_cfg = Format(" 0x%.4X", word);
  for (auto& l : p.lists) {
    if (l.values.empty()) continue;
    const uint16_t m = l.values.back();
    int pick = static_cast<int>(l.values.size()) - 1;
    for (size_t k = 0; k < l.values.size(); ++k) {
      if (l.values[k] == (word & m)) {
        pick = static_cast<int>(k);
        break;
      }
    }
    l.index = pick;
    l.stored = l.values[static_cast<size_t>(pick)];
  }
  for (int k = 0; k < 8; ++k) {
    const uint16_t m = p.boxMask[k];
    const bool any = (word & m & 0x3FFF) != 0;
    p.boxChecked[k] = m < 0x4000 ? any : !any;
    p.boxStored[k] = static_cast<uint16_t>(m & 0x3FFF & word);
  }
  p.edPIC_ID = Format("%.4X", PicIdFromWords(s));
  p.edPICRsize = Format(" 0x%.4X", p.PicUsedWords);
  p.edPICcfgMask = Format(" 0x%.4X", p.PicConfigMask);
}

void edPIC_IDChange(Session& s, const std::string& text) {
  PicState& p = PicOf(s);
  p.edPIC_ID = text;
  // At most four hex digits; anything else writes no ID words.
  size_t begin = text.find_first_not_of(' ');
  size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return;
  const std::string digits = text.substr(begin, end - begin + 1);
  if (digits.size() > 4) return;
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return;
  p.PicIdValue = static_cast<uint16_t>(std::strtoul(digits.c_str(), nullptr, 16));
  for (uint32_t k = 0; k < 4; ++k)
    s.buf.SetWord(p.PicIdAddress + 3 - k, static_cast<uint16_t>(((p.PicIdValue >> (4 * k)) & 0xF) | 0x3FF0));
}

void edPIC_IDExit(Session& s) { PicOf(s).edPIC_ID = Format("%x", PicOf(s).PicIdValue); }

void cbMCLRE5Click(Session& s, bool checked) {
  s.controls.cbMCLRE5 = checked;
  s.profile.PicMclre5Flag = checked;
  // Never while a run drives the lines.
  if (s.OperationRunning) return;
  hw::SetControl(s.hw, hw::kC2, checked);
  SetDipPattern(s, 34);
}

}  // namespace tilvar
