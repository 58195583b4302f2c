// The programmer configuration panel as plain state: what winstat computes
// from the selection and the window draws (switch and jumper pictures, chip
// position pictures, the family settings group, the commands' enabled state,
// the read-outs and the selection dump of the "Konfiguracja" tab).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hw/clock.h"

namespace tilvar {

struct Session;

// Image indexes of the ilDip list.
enum DipImage : int { kDipBlank = 0, kDipOne = 1, kDipTwo = 2, kJumper3 = 3, kJumper4 = 4, kJumper5 = 5 };

// A chip-position picture; `moved` when winstat also places it.
struct PanelPicture {
  std::string name;
  bool moved = false;
  int top = 0, left = 0;
  bool operator==(const PanelPicture&) const = default;
};

// The enabled state of the commands (tool buttons sb..., menu items mnu...).
struct CommandState {
  bool sbErase = true, sbGetID = true, sbVerify = true, sbRead = true, sbBlank = true, sbProgram = true;
  bool mnuErase = true, mnuGetID = true, mnuVerify = true, mnuRead = true, mnuBlank = true;
  bool mnuProgram = true;  // never disabled
  bool sbLockBit = false, sbRdLB = false;
};

struct PanelState {
  // The switch text: the jumper digit ("3", "4", "5") then switches 1 to 12
  // ("0"/"1"); blanks until the first pattern is applied.
  std::string dipText = std::string(13, ' ');

  // Board model.
  std::string sbTilvar = "Tilvar";
  bool pTilvarVisible = true, pTRK9Visible = false;
  int lbONTop = 175;
  // dip[k] is the image of control dip(k+1); JP_A18Vpp the jumper image.
  std::array<int, 12> dip{};
  int JP_A18Vpp = kDipBlank;

  // Buffer size and checksum.
  std::string edChecksum, edBuffer;

  bool pICONEnabled = true;
  // The family settings group shown (its object name), empty for none, and the
  // caption winstat gives it (empty: its design-time caption).
  std::string settingsGroup, settingsCaption;
  int cbSsizeIndex = -1;   // item shown in cbSsize, -1 none
  int lockRadio = -1;      // 0 rbLock0, 1 rbLock1, 2 rbLock12, 3 rbLock123; -1 untouched

  bool cbSkip_0xFF_checked = false, cbSkip_0xFF_enabled = false;
  bool cbFastPro_checked = false, cbFastPro_enabled = false;
  bool offsetVisible = true;  // lbOffset and edOffset
  CommandState commands;

  std::vector<PanelPicture> pictures;  // shown, in drawing order
  bool pAdapterVisible = false;
  bool gaugeVisible = false, btnCancelVisible = false, pProcessVisible = false;

  std::string edShiftAdr, edPatternAdr;
  std::string edTWP = " 5 uS", edTWC = " 20 uS";
  // The track bars as the last re-range left them.
  hw::TrackRange tbTWP{10, 0, 1}, tbTWC{100, 5, 10};

  // The "Konfiguracja" tab: (label name, value) in screen order.
  std::vector<std::pair<std::string, std::string>> dump;
};

// The 27-entry pattern table (jumper then switches 1 to 12) and the index
// mapping; -1 for an index that leaves the switch text as it was.
const std::array<const char*, 27>& DipPatternTable();
int DipPatternEntry(int pattern);

// The pictures of a switch text (jumper then switches 1 to 12) on one board:
// dip[k] for control dip(k+1), the board's numbering and on/off images.
struct DipImages {
  std::array<int, 12> dip{};
  int jumper = 0;
};
DipImages DipImagesFor(const std::string& dipText, bool trk9);
// The switch text of the programmer test: the 32-pin EPROM setting
// (27C040), which routes A0..A18, Vpp, CE, OE and Vcc to their ZIF pins.
std::string TestDipText();

// The thirteen steps of winstat into s.panel (the caller refreshes the Ui).
void ComputePanel(Session& s);
// The selection dump alone (the option check boxes refresh only this).
void RefreshSelectionDump(Session& s);
// The pattern routine's text part: copies the entry for `pattern` into the
// switch text (unless the index leaves it) and records DipPattern.
void ApplyDipPattern(Session& s, int pattern);
// sbTilvar click: toggle BoardTRK9 and refresh.
void ToggleBoard(Session& s);

}  // namespace tilvar
