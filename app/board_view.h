// The pictures of the configuration panel, drawn from the selection: the
// twelve DIP switches with the Vpp jumper, and the 32-pin ZIF socket with the
// chip (or adapter) where it must go.
#pragma once
#include <QString>
#include <QWidget>

namespace tilvar::gui {

// What the switch bank shows: the panel's 29-character switch text (jumper
// digit at position 2, switch k at position 2 + 2k) and the board numbering.
struct SwitchPicture {
  QString switchText = QStringLiteral(" ¦ | ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦");
  bool trk9 = false;
};

// The lever state drawn in picture slot dipN (1..12, left to right): 0 blank,
// 1 lever at the top, 2 lever at the bottom.
int SlotImage(const SwitchPicture& p, int slot);
// The switch number printed under slot dipN.
int SlotSwitchNumber(const SwitchPicture& p, int slot);
// The jumper picture: 0 blank, else the position 3, 4 or 5.
int JumperPosition(const SwitchPicture& p);

class DipSwitchView : public QWidget {
  Q_OBJECT
 public:
  explicit DipSwitchView(QWidget* parent = nullptr);
  void SetPicture(const SwitchPicture& p);
  const SwitchPicture& Picture() const { return pic_; }
  QSize sizeHint() const override { return {300, 96}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  SwitchPicture pic_;
};

// Where a package sits: the chip's pin count and the ZIF pin under its pin 1,
// or an adapter/plug text when it does not sit in the socket itself.
struct SocketPlacement {
  int pins = 0;          // 0: no chip in the socket
  int firstZifPin = 1;   // ZIF pin (1..16) under the chip's pin 1
  QString adapter;       // non-empty: an adapter or connector is used
  bool icsp = false;     // the in-circuit connector is used (TRK9)
};
SocketPlacement PlacementFor(int chipPackage, bool trk9, const QString& adapterLabel);

class SocketView : public QWidget {
  Q_OBJECT
 public:
  explicit SocketView(QWidget* parent = nullptr);
  void SetPlacement(const SocketPlacement& p);
  const SocketPlacement& Placement() const { return place_; }
  QSize sizeHint() const override { return {150, 250}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  SocketPlacement place_;
};

}  // namespace tilvar::gui
