// Everything a chip routine may ask of a person. The window, the command line
// and the tests each implement it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "i18n/tr.h"

namespace tilvar {

enum MessageKind : int { kPlain = 0, kError = 1, kSuccess = 2 };

enum class GaugeColour { Black, Red, Green, White, Blue, Yellow, Aqua, Fuchsia, Lime };

enum class Peak { Loop, Twp, Twc };

// The identification panel pIDcode, as the ID display leaves it.
struct IdPanel {
  bool visible = false;
  std::string edManufacID, edManufacName, edDeviceID, edDeviceName;
  std::string edLockbit, lbLockbit = T("Blokada / Wypal Bit"), edLockMode = " ";
  std::string edBootBlockID, lbBootBlock2 = T("Blokada / Wypal Bit"), edBootBlockID2;
  bool edLockbitVisible = false, lbLockbitVisible = false, edLockModeVisible = true;
  bool edBootBlockIDVisible = false, lbBootBlock2Visible = false, edBootBlockID2Visible = true;
  bool btnCFIVisible = false;  // the current ID run captured a CFI answer
  // The codes as a chip record's ID compares them (a microcontroller's
  // device code: its second and third signature bytes), once an ID run read them.
  bool codesRead = false;
  uint16_t makerCode = 0, deviceCode = 0;
};

// A family's own identification panel beside the common one (the PIC
// device-ID word): its object name and title, and its fields, two to a row,
// each with its object name.
struct ExtraIdPanel {
  struct Field {
    std::string objectName;
    std::string text;
  };
  std::string objectName;
  std::string title;
  std::vector<Field> fields;
  // The same read-out as labelled lines, for a front end that prints it.
  std::vector<std::pair<std::string, std::string>> lines;
  bool visible = false;
  // The text of a field by object name ("" when absent).
  std::string Text(const std::string& objectName) const {
    for (const Field& f : fields)
      if (f.objectName == objectName) return f.text;
    return {};
  }
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Status line; kind 1 error (red, warning beep), 2 success (black, beep), else plain.
  virtual void Message(const std::string& text, int kind) = 0;
  // Open the progress panel (hides the ID panel).
  virtual void ShowProcess(const std::string& caption, int maximum, GaugeColour colour) = 0;
  virtual void SetGaugeProgress(int position) = 0;
  virtual void HideProcess() = 0;
  virtual void SetPeakText(Peak which, const std::string& text) = 0;
  // Let the user act (Cancel, Escape, track bars) once per unit of work.
  virtual void ProcessMessages() = 0;

  virtual void InfoBox(const std::string& text) = 0;
  // A box that only informs (a warning to heed, nothing to do on the board):
  // the window shows it as InfoBox does, the command line prints it.
  virtual void NoticeBox(const std::string& text) { InfoBox(text); }
  virtual void ErrorBox(const std::string& text) = 0;
  virtual bool YesNoBox(const std::string& text) = 0;
  virtual bool OkCancelBox(const std::string& text) = 0;

  virtual void SetTitle(const std::string& title) = 0;
  virtual void ShowIdPanel(const IdPanel& panel) = 0;
  // The panel, grids and checksum need redrawing (after winstat).
  virtual void Refresh() {}
  // A family's own ID panel, closed by its "OK" button.
  virtual void ShowExtraIdPanel(const ExtraIdPanel&) {}
};

// A Ui that shows nothing and answers every question No (for batch use).
class SilentUi : public Ui {
 public:
  void Message(const std::string&, int) override {}
  void ShowProcess(const std::string&, int, GaugeColour) override {}
  void SetGaugeProgress(int) override {}
  void HideProcess() override {}
  void SetPeakText(Peak, const std::string&) override {}
  void ProcessMessages() override {}
  void InfoBox(const std::string&) override {}
  void ErrorBox(const std::string&) override {}
  bool YesNoBox(const std::string&) override { return false; }
  bool OkCancelBox(const std::string&) override { return false; }
  void SetTitle(const std::string&) override {}
  void ShowIdPanel(const IdPanel&) override {}
};

}  // namespace tilvar
