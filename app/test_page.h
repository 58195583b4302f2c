// The "Test programatora" page: every ZIF pin line set by hand, the data byte
// and the serial input read back, so the board can be checked with a meter.
#pragma once
#include <QWidget>
#include <array>

#include "hw/bus.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tilvar::gui {

class DipSwitchView;

class TestPageWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TestPageWidget(hw::Programmer& hw, QWidget* parent = nullptr);

  // Drives the board from the boxes and refreshes the read-outs.
  void Apply();
  // The button of this Tag (1..10) as the user would click it.
  void Button(int tag);
  void SerialOutClick();
  void Button16();
  void Button17();

  // The switch setting for the test, in the numbering of this board.
  void ShowBoard(bool trk9);

  QCheckBox* AddressBox(int bit) const { return address_[bit]; }
  QCheckBox* DataBox(int bit) const { return data_[bit]; }

 private:
  QCheckBox* Pin(int zifPin) const { return pins_[zifPin]; }
  void SetAddress(uint32_t value);
  void SetData(uint8_t value);

  hw::Programmer& hw_;
  std::array<QCheckBox*, 33> pins_{};
  std::array<QCheckBox*, 19> address_{};
  std::array<QCheckBox*, 8> data_{};
  QCheckBox* cbSerialOut_ = nullptr;
  QLineEdit* edAdresOut_ = nullptr;
  QLineEdit* edDataOut_ = nullptr;
  QLineEdit* edSerialin_ = nullptr;
  QLabel* lbData_ = nullptr;
  DipSwitchView* switches_ = nullptr;
  bool applying_ = false;  // boxes set by a button apply once, at the end
};

}  // namespace tilvar::gui
