#include "core/panel.h"

#include "buffer/checksum.h"
#include "core/family.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

// Switch pictures: the two boards number the bank in opposite directions and
// show on/off with the two images exchanged.
int DipImageFor(char c, bool trk9) {
  switch (c) {
    case '0': return trk9 ? kDipTwo : kDipOne;
    case '1': return trk9 ? kDipOne : kDipTwo;
    case '3': return kJumper3;
    case '4': return kJumper4;
    case '5': return kJumper5;
    default: return kDipBlank;
  }
}

// Step 8: the settings group and the command changes of the selected
// DeviceType, as its family's row gives them.
void ApplyFamilySettings(Session& s, PanelState& p) {
  const DispatchRow* row = RowOfType(s.profile.DeviceType);
  if (!row) return;
  const PanelRule& r = row->panel;
  p.settingsGroup = r.settingsGroup;
  if (*r.settingsCaption) p.settingsCaption = T(r.settingsCaption);
  p.cbSkip_0xFF_enabled = r.skipFF;
  p.cbFastPro_enabled = r.fastProgram;
  if (r.hideOffset) p.offsetVisible = false;
  CommandState& c = p.commands;
  if (r.lockButtons) c.sbRdLB = c.sbLockBit = true;
  if (r.off & kEraseButtonOff) c.sbErase = false;
  if (r.off & kEraseMenuOff) c.mnuErase = false;
  if (r.off & kIdButtonOff) c.sbGetID = false;
  if (r.off & kIdMenuOff) c.mnuGetID = false;
  if (r.off & kProgramButtonOff) c.sbProgram = false;
  if (r.more) r.more(s, p);
}

// Step 10: the chip-position pictures by ChipPackage and board.
void PlaceChipPictures(Session& s, PanelState& p) {
  const bool trk9 = s.controls.BoardTRK9;
  auto show = [&](const char* name) { p.pictures.push_back({name, false, 0, 0}); };
  auto place = [&](const char* name, int top, int left) { p.pictures.push_back({name, true, top, left}); };
  // The socket packages: the Tilvar board shows its own picture, the TRK9
  // board the ICSP connector with the normal jumper, each at its own place.
  auto socket = [&](const char* dip, int tilvarTop, int tilvarLeft, int trkTop, int trkLeft, bool tilvarJumper = false) {
    if (trk9) {
      show("imgICSP");
      show("imgJnormal");
      place(dip, trkTop, trkLeft);
    } else {
      show("imgTilvar");
      if (tilvarJumper) show("imgJnormal");
      place(dip, tilvarTop, tilvarLeft);
    }
  };
  switch (s.profile.ChipPackage) {
    case 12: socket("imgDIP8", 119, 104, 92, 104); break;
    case 16: socket("imgDIP18", 119, 104, 93, 104, true); break;
    case 24: socket("imgDIP24", 45, 16, 45, 16); break;
    case 25: socket("imgDIP8", 29, 104, 144, 75); break;
    case 28: socket("imgDIP28", 45, 16, 45, 16); break;
    case 32: socket("imgDIP32", 45, 16, 45, 16); break;
    case 48: show("imgTSOP48"); break;
    case 51: show("imgMCS51"); show("img8051"); break;
    case 93: socket("imgDIP8", 78, 104, 144, 104); break;
    case 240: socket("imgDIP8", 54, 104, 65, 104); break;
    case 2051: show("imgMCS51"); show("img89C2051"); show("img89Cx051"); break;
    case 2313: show("imgMCS51"); show("img89C2051"); show("imgAVRj"); break;
    case 2716: show("imgICSP"); show("img27C16"); place("imgDIP24", 45, 16); break;
    case 2732: show("imgICSP"); show("img27C32"); place("imgDIP24", 45, 16); break;
    case 2816: show("imgICSP"); show("img28C16"); place("imgDIP24", 45, 16); break;
    case 8748: case 8749: p.pAdapterVisible = true; break;
    case 16505: socket("imgDIP14", 119, 104, 93, 104); break;
    case 16877: show("imgICSP"); break;
    case 28001: show("imgICSP"); show("img28F001"); place("imgDIP32", 45, 16); break;
    case 29256: show("imgICSP"); show("img29C256"); place("imgDIP28", 45, 16); break;
    default: break;
  }
}

}  // namespace

const std::array<const char*, 27>& DipPatternTable() {
  static const std::array<const char*, 27> table = {
      "4000000000000", "4110101001000", "4110011011000", "4001010111000", "4000101001000", "4000011011010",
      "4001011000110", "4001011011010", "4000000111000", "4001011010101", "4001011011001", "4001011000101",
      "4011011010101", "4011011000110", "4001101001000", "5001011000110", "3001010110101", "4001101000101",
      "4000101001010", "4110001011000", "4001101001010", "4000011001010", "4011011000010", "4001010110101",
      "4010000000000", "4001010100110", "5001010100110",
  };
  return table;
}

int DipPatternEntry(int pattern) {
  static const int kEntry[40] = {0,  1,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 9,  -1, 13, -1, 14, 15,
                                 12, 16, -1, -1, 17, 14, 18, 19, 20, 21, 22, 12, 12, 23, 24, 12, 12, 25, 26, 26};
  return pattern >= 0 && pattern < 40 ? kEntry[pattern] : -1;
}

DipImages DipImagesFor(const std::string& dipText, bool trk9) {
  DipImages out;
  auto at = [&](size_t i) { return i < dipText.size() ? dipText[i] : ' '; };
  for (int k = 1; k <= 12; ++k) {
    const int control = trk9 ? k : 13 - k;
    out.dip[static_cast<size_t>(control - 1)] = DipImageFor(at(static_cast<size_t>(k)), trk9);
  }
  out.jumper = DipImageFor(at(0), trk9);
  return out;
}

std::string TestDipText() { return DipPatternTable()[static_cast<size_t>(DipPatternEntry(10))]; }

void ApplyDipPattern(Session& s, int pattern) {
  const int entry = DipPatternEntry(pattern);
  if (entry >= 0) s.panel.dipText = DipPatternTable()[static_cast<size_t>(entry)];
  s.profile.DipPattern = pattern;
}

void RefreshSelectionDump(Session& s) {
  const DeviceProfile& f = s.profile;
  auto& d = s.panel.dump;
  d.clear();
  auto num = [&](const char* name, long long v) { d.emplace_back(name, Format("%lld", v)); };
  num("tWC", f.WriteCycleTicks);
  num("tWP", f.ProgramPulseTicks);
  num("epr64", f.Epr64Mode);
  num("PIC", f.PicMode);
  num("serial", f.SerialDevice);
  num("tilvar", s.controls.BoardTRK9);
  num("DIP", f.DipPattern);
  num("swap", s.hw.AddressSwap);
  num("addStep", f.AddStep);
  num("eep", Code(f.DeviceType));
  num("pin28", f.Pin28Mode);
  num("pin30", f.Pin30Mode);
  num("pin7", f.Pin7Mode);
  num("qErase", f.QuickErase);
  num("AT49F00x", f.At49F00xMode);
  num("Ssize", f.SectorSize);
  d.emplace_back(T("Ofset"), Format(" 0x%.6X", s.buf.BufferOffset));
  num("Fast Pro", f.FastProgram);
  num("Sequ", f.SequMode);
  for (const Family& family : Families())
    if (family.dumpRows) family.dumpRows(s, d);
}

void ComputePanel(Session& s) {
  PanelState& p = s.panel;
  DeviceProfile& f = s.profile;

  // 1.
  s.buf.DeviceSize = s.buf.FullDeviceSize;
  p.pProcessVisible = false;

  // 2.
  if (f.TimingRefresh) {
    p.tbTWC = hw::RerangeTrack(f.WriteCycleTicks);
    p.tbTWP = hw::RerangeTrack(f.ProgramPulseTicks);
    f.TimingRefresh = false;
  }

  // 3. and 4.
  const bool trk9 = s.controls.BoardTRK9;
  p.sbTilvar = trk9 ? "TRK9" : "Tilvar";
  p.pTRK9Visible = trk9;
  p.pTilvarVisible = !trk9;
  p.lbONTop = trk9 ? 150 : 175;
  const DipImages images = DipImagesFor(p.dipText, trk9);
  p.dip = images.dip;
  p.JP_A18Vpp = images.jumper;

  // 5.
  p.edChecksum = ChecksumText(s.buf, s.profile.PicMode, s.controls.cbCheckType);
  // With no chip there is no last address (DeviceSize - 1 would wrap).
  p.edBuffer = s.buf.DeviceSize == 0 ? std::string(" ") : Format(" 0x%X", s.buf.DeviceSize - 1);

  // 6. and 7.
  p.pICONEnabled = true;
  p.settingsGroup.clear();
  p.settingsCaption.clear();
  p.cbSsizeIndex = -1;
  p.lockRadio = -1;
  p.cbSkip_0xFF_checked = f.Skip0xFF;
  p.cbFastPro_checked = f.FastProgram;
  p.cbSkip_0xFF_enabled = p.cbFastPro_enabled = false;
  p.offsetVisible = true;
  p.commands = CommandState{};

  // 8.
  ApplyFamilySettings(s, p);

  // 9.
  if (const Family* family = SelectedFamily(s); family && family->readouts) family->readouts(s);

  // 10.
  p.pictures.clear();
  p.pAdapterVisible = false;
  PlaceChipPictures(s, p);

  // 11. (the grids are repainted by the Ui refresh)
  p.gaugeVisible = p.btnCancelVisible = false;

  // 12.
  // A chip size of 0 or 1 leaves a negative width, which shifts nothing.
  if (s.hw.AddressBits < 0) {
    p.edShiftAdr = p.edPatternAdr = " ";
  } else {
    p.edShiftAdr = Format(" A0 --> A%d", s.hw.AddressBits);
    p.edPatternAdr = Format(" 0x%.6X", s.hw.AddressTopBit);
  }

  // 13.
  RefreshSelectionDump(s);
  const hw::TimingPair shown = ShownTiming(s);
  p.edTWP = hw::TimingText(shown.twp);
  p.edTWC = hw::TimingText(shown.twc);
}

void ToggleBoard(Session& s) {
  s.controls.BoardTRK9 = !s.controls.BoardTRK9;
  winstat(s);
}


}  // namespace tilvar
