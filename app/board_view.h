// The pictures of the configuration panel, drawn from the selection: the
// twelve DIP switches with the Vpp jumper, and the 32-pin ZIF socket with the
// chip (or adapter) where it must go.
#pragma once
#include <QString>
#include <array>
#include <string>
#include <vector>
#include <QWidget>

namespace tilvar::gui {

// What the switch bank shows, as the configuration panel computed it: the
// image of each picture slot dip1..dip12 (0 blank, 1 lever at the top, 2 lever
// at the bottom), the jumper image (0 blank, 3..5 the position) and the board
// numbering.
struct SwitchPicture {
  std::array<int, 12> levers{};
  int jumper = 0;
  bool trk9 = false;
};

// The switch number printed under slot dipN (1..12, left to right).
int SlotSwitchNumber(const SwitchPicture& p, int slot);

class DipSwitchView : public QWidget {
  Q_OBJECT
 public:
  explicit DipSwitchView(QWidget* parent = nullptr);
  void SetPicture(const SwitchPicture& p);
  const SwitchPicture& Picture() const { return pic_; }
  QSize sizeHint() const override { return {256, 80}; }
  // The hint at a point: the board's switch numbering over the switches,
  // the widget's own tool tip (the jumper's) elsewhere.
  QString HintAt(QPoint p) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  // The drawing is made for sizeHint() and scaled to the widget, so the
  // numbers grow with a larger window.
  qreal Scale() const;
  SwitchPicture pic_;
};

// Where the chip sits: its pin count and the ZIF pin under its pin 1, or an
// adapter/connector text when it does not sit in the socket itself.
struct SocketPlacement {
  int pins = 0;          // 0: no chip in the socket
  int firstZifPin = 1;   // ZIF pin (1..16) under the chip's pin 1
  QString adapter;       // non-empty: an adapter or connector is used
  QString note;          // the chip's own picture (wiring hints)
  bool icsp = false;     // the in-circuit connector is used
};

// One chip-position picture the panel shows: its name and, when placed, its top.
struct ShownPicture {
  std::string name;
  bool moved = false;
  int top = 0;
};
SocketPlacement PlacementFromPictures(const std::vector<ShownPicture>& pictures, bool adapterVisible,
                                      const QString& adapterLabel);

class SocketView : public QWidget {
  Q_OBJECT
 public:
  explicit SocketView(QWidget* parent = nullptr);
  void SetPlacement(const SocketPlacement& p);
  const SocketPlacement& Placement() const { return place_; }
  QSize sizeHint() const override { return {130, 225}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  SocketPlacement place_;
};

}  // namespace tilvar::gui
