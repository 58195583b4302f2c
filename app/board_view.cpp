/*
 * Draws the configuration panel's switch and socket pictures and works out where a chip sits in
 * the ZIF socket. DipSwitchView paints the twelve-slot bank and the Vpp jumper from the
 * SwitchPicture given to SetPicture. SocketView paints the socket with the chip, adapter box or
 * note from a SocketPlacement, which PlacementFromPictures builds out of the pictures the panel
 * shows. Both views draw in the pixel coordinates of their sizeHint and scale the painter by
 * FitScale.
 */
#include "app/board_view.h"
#include "i18n/tr.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tilvar::gui {

// TRK9 numbering runs with the slots; the other numbering is reversed, so slot 1 is printed as 12
// and slot 12 as 1.
int SlotSwitchNumber(const SwitchPicture& p, int slot) { return p.trk9 ? slot : 13 - slot; }

DipSwitchView::DipSwitchView(QWidget* parent) : QWidget(parent) {
  setObjectName("pDip");
  setMinimumSize(sizeHint());
}

void DipSwitchView::SetPicture(const SwitchPicture& p) {
  pic_ = p;
  update();
}

namespace {
// The switch bank's drawing, in the unscaled picture's pixels.
constexpr int kBankX = 6, kBankY = 16, kSlotW = 14, kSlotH = 34;

// Scale of a picture drawn for hint pixels in a widget of size: the larger
// window shows it larger (readable numbers), never smaller than drawn.
qreal FitScale(QSize widget, QSize hint) {
  // The smaller ratio keeps the whole picture visible: a 512 by 120 widget over the 256 by 80 hint
  // gives min(2.0, 1.5) = 1.5, and a far larger widget stops at 2.5.
  const qreal fit = std::min(qreal(widget.width()) / hint.width(), qreal(widget.height()) / hint.height());
  return std::clamp<qreal>(fit, 1.0, 2.5);
}
}  // namespace

qreal DipSwitchView::Scale() const { return FitScale(size(), sizeHint()); }

QString DipSwitchView::HintAt(QPoint p) const {
  const qreal k = Scale();
  const int bankRight = kBankX + 12 * kSlotW + 4 + 22;  // the bank, its numbers and "ON"
  // The point is mapped back to picture pixels before the test against x 200 (6 + 168 + 4 + 22);
  // at scale 1.5 a widget x of 290 becomes 193 and gets the numbering hint. Only x is tested.
  if (p.x() / k < bankRight)
    return QString::fromUtf8(pic_.trk9 ? T("Numeracja przełącznika (TRK9)") : T("Numeracja  przełącznika (Tilvar)"));
  return toolTip();
}

bool DipSwitchView::event(QEvent* e) {
  // Answering the tool-tip event here makes the text depend on the mouse position; returning true
  // keeps QWidget from showing its plain toolTip() instead.
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    QToolTip::showText(help->globalPos(), HintAt(help->pos()), this);
    return true;
  }
  return QWidget::event(e);
}

void DipSwitchView::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(Scale(), Scale());
  QFont small = font();
  small.setPointSize(7);
  g.setFont(small);

  // The switch bank: a red body with twelve slots.
  const int x0 = kBankX, y0 = kBankY, slotW = kSlotW, slotH = kSlotH;
  const QRect body(x0 - 4, y0 - 4, 12 * slotW + 8, slotH + 8);
  g.setPen(QColor(90, 0, 0));
  g.setBrush(QColor(200, 30, 30));
  g.drawRoundedRect(body, 3, 3);
  // "ON" on the side where a switch in the ON state has its lever.
  g.setPen(Qt::black);
  const bool onTop = pic_.trk9;
  g.drawText(QRect(body.right() + 3, onTop ? body.top() : body.bottom() - 14, 20, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("ON"));
  for (int slot = 1; slot <= 12; ++slot) {
    const QRect r(x0 + (slot - 1) * slotW + 2, y0, slotW - 4, slotH);
    g.setPen(QColor(60, 0, 0));
    g.setBrush(QColor(70, 20, 20));
    g.drawRect(r);
    const int img = pic_.levers[static_cast<size_t>(slot - 1)];
    // 0 leaves the slot empty, 1 puts the lever in the upper half, any other value puts it in the
    // lower half.
    if (img) {
      g.setBrush(Qt::white);
      g.setPen(Qt::black);
      // A lever is 15 px high (34 / 2 - 2) and starts at y 17 in the upper half or y 33 (49 - 17 +
      // 1) in the lower.
      const QRect lever(r.left() + 1, img == 1 ? r.top() + 1 : r.bottom() - slotH / 2 + 1, r.width() - 2, slotH / 2 - 2);
      g.drawRect(lever);
    }
    g.setPen(Qt::black);
    g.drawText(QRect(r.left() - 3, body.bottom() + 2, slotW, 12), Qt::AlignCenter,
               QString::number(SlotSwitchNumber(pic_, slot)));
  }
  g.drawText(QRect(x0, 0, 12 * slotW, 14), Qt::AlignLeft | Qt::AlignVCenter,
             pic_.trk9 ? QString::fromUtf8(T("Przełącznik (TRK9)")) : QString::fromUtf8(T("Przełącznik (Tilvar)")));

  // The Vpp jumper: three positions, the cap on the one chosen.
  const int jx = body.right() + 30, jy = y0;
  g.drawText(QRect(jx - 6, 0, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(T("Zwora Vpp")));
  const int pos = pic_.jumper;
  for (int i = 0; i < 3; ++i) {
    const int px = jx + i * 15;
    g.setPen(Qt::black);
    g.setBrush(QColor(230, 200, 60));
    g.drawEllipse(QPoint(px + 4, jy + 6), 3, 3);
    g.drawEllipse(QPoint(px + 4, jy + 26), 3, 3);
    // A jumper value of 3, 4 or 5 caps the position labelled with it; 0 or any other value caps
    // none. The cap is painted after both pins so it covers them.
    if (pos == 3 + i) {
      g.setBrush(QColor(20, 20, 20));
      g.drawRoundedRect(QRect(px - 1, jy, 10, 33), 2, 2);
    }
    g.drawText(QRect(px - 3, jy + 36, 14, 12), Qt::AlignCenter, QString::number(3 + i));
  }
}

SocketPlacement PlacementFromPictures(const std::vector<ShownPicture>& pictures, bool adapterVisible,
                                      const QString& adapterLabel) {
  SocketPlacement p;
  // Pictures are taken in order, so a later picture overwrites the adapter or note an earlier one
  // set, and a later DIP picture overwrites pins.
  for (const ShownPicture& pic : pictures) {
    const QString name = QString::fromStdString(pic.name);
    if (name.startsWith("imgDIP")) {
      // The digits after "imgDIP" give the pin count; a rest that is not a number gives 0, which
      // means no chip.
      p.pins = name.mid(6).toInt();
      // From 24 pins up the chip's last row is ZIF row 16: DIP28 starts at 1 + (32 - 28) / 2 = 3.
      // Smaller chips go by the picture's top: top 157 gives round(128 / 12.857) = 10, so pin 11.
      if (p.pins >= 24) {
        // The wide packages sit at the far end of the socket, as usual.
        p.firstZifPin = 1 + (32 - p.pins) / 2;
      } else {
        // The small packages' pictures are placed by their top on the board
        // drawing; its pin pitch is about 12.9 px from pin 1 at top 29.
        p.firstZifPin = 1 + static_cast<int>(std::lround((pic.top - 29) / 12.857));
      }
    } else if (name == "imgTSOP48") {
      p.adapter = QStringLiteral("Adapter TSOP48");
    } else if (name == "imgMCS51") {
      p.adapter = QStringLiteral("Adapter MCS-51");
    } else if (name == "img8051") {
      p.note = QStringLiteral("8051 (DIP40)");
    } else if (name == "img89C2051") {
      p.note = QStringLiteral("89C2051 (DIP20)");
    } else if (name == "img89Cx051") {
      p.note = QStringLiteral("89C1051 / 2051 / 4051");
    } else if (name == "imgAVRj") {
      p.note = QStringLiteral("AVR (DIP20)");
    } else if (name == "imgICSP") {
      p.icsp = true;
    } else if (name == "img27C16") {
      p.note = QStringLiteral("2716");
    } else if (name == "img27C32") {
      p.note = QStringLiteral("2732");
    } else if (name == "img28C16") {
      p.note = QStringLiteral("28C16");
    } else if (name == "img28F001") {
      p.note = QString::fromUtf8(T("28F001: zwora DIP1 - 30"));
    } else if (name == "img29C256") {
      p.note = QStringLiteral("29C256");
    }
  }
  // A visible adapter overrides any adapter name from the pictures; a blank label still shows
  // "Adapter".
  if (adapterVisible) p.adapter = adapterLabel.trimmed().isEmpty() ? QStringLiteral("Adapter") : adapterLabel.trimmed();
  // The chip's pins / 2 rows must fit the 16 socket rows: a DIP20 is held to start between 1 and
  // 7, whatever its picture's top gave.
  if (p.pins) p.firstZifPin = std::clamp(p.firstZifPin, 1, 17 - p.pins / 2);
  return p;
}

SocketView::SocketView(QWidget* parent) : QWidget(parent) {
  setObjectName("pSocket");
  setMinimumSize(sizeHint());
}

void SocketView::SetPlacement(const SocketPlacement& p) {
  place_ = p;
  update();
}

void SocketView::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(FitScale(size(), sizeHint()), FitScale(size(), sizeHint()));
  QFont small = font();
  small.setPointSize(7);
  g.setFont(small);
  const int pitch = 11, top = 26, left = 30, width = 64;
  // The ZIF socket: lever at the top, next to pin 1.
  const QRect zif(left, top - 8, width, 16 * pitch + 12);
  g.setPen(QColor(40, 40, 40));
  g.setBrush(QColor(60, 120, 60));
  g.drawRoundedRect(zif, 4, 4);
  g.setPen(QPen(QColor(90, 90, 90), 3));
  g.drawLine(zif.right() - 6, zif.top() + 4, zif.right() - 6, zif.top() - 18);
  g.setPen(Qt::black);
  g.drawText(QRect(0, 0, left + width / 2, 14), Qt::AlignCenter, QStringLiteral("ZIF 32"));
  // Left-hand pins 1 to 16 run down at y 26 + 11 i, and the right-hand column is numbered 32 down
  // to 17 in the same rows; only the end rows get labels.
  for (int i = 0; i < 16; ++i) {
    const int y = top + i * pitch;
    g.setBrush(QColor(210, 210, 210));
    g.setPen(QColor(30, 30, 30));
    g.drawRect(left + 4, y - 3, 7, 6);
    g.drawRect(left + width - 11, y - 3, 7, 6);
    if (i == 0 || i == 15) {
      g.drawText(QRect(0, y - 6, left - 2, 12), Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
      g.drawText(QRect(left + width + 2, y - 6, 24, 12), Qt::AlignLeft | Qt::AlignVCenter, QString::number(32 - i));
    }
  }
  if (place_.pins > 0) {
    const int n = place_.pins / 2;
    // The body starts just above its first row: at firstZifPin 3, y0 is 26 + 22 - 6 = 42, and a
    // DIP28 is 14 * 11 - 1 = 153 px tall.
    const int y0 = top + (place_.firstZifPin - 1) * pitch - 6;
    const QRect chip(left + 13, y0 + 1, width - 26, n * pitch - 1);
    g.setBrush(QColor(25, 25, 25));
    g.setPen(Qt::black);
    g.drawRect(chip);
    // Notch and pin-1 dot show how the chip is turned.
    g.setBrush(QColor(60, 120, 60));
    // Pie angles are in sixteenths of a degree; starting at 180 and sweeping 180 gives the lower
    // half of a circle centred on the chip's top edge, cut into the body in the socket colour.
    g.drawPie(QRect(chip.center().x() - 6, chip.top() - 6, 12, 12), 180 * 16, 180 * 16);
    g.setBrush(Qt::white);
    g.drawEllipse(QPoint(chip.left() + 6, chip.top() + 8), 3, 3);
    g.setPen(Qt::white);
    g.drawText(chip, Qt::AlignCenter, QStringLiteral("DIP%1").arg(place_.pins));
    // The arrow to pin 1.
    g.setPen(QPen(QColor(200, 0, 0), 2));
    const int ay = top + (place_.firstZifPin - 1) * pitch;
    g.drawLine(2, ay, left - 14, ay);
    g.drawLine(left - 18, ay - 3, left - 14, ay);
    g.drawLine(left - 18, ay + 3, left - 14, ay);
    g.setPen(QColor(200, 0, 0));
    g.drawText(QRect(0, ay + 2, left, 12), Qt::AlignLeft, QStringLiteral("pin 1"));
  }
  const int textTop = zif.bottom() + 4;
  // An adapter box takes the place of the ICSP line; the note below is drawn either way.
  if (!place_.adapter.isEmpty()) {
    g.setPen(Qt::black);
    g.setBrush(QColor(255, 250, 200));
    const QRect r(2, textTop, width + 2 * left - 4, 18);
    g.drawRect(r);
    g.drawText(r, Qt::AlignCenter, place_.adapter);
  } else if (place_.icsp) {
    g.setPen(Qt::black);
    g.drawText(QRect(0, textTop, width + 2 * left, 16), Qt::AlignCenter, QString::fromUtf8(T("lub złącze ICSP")));
  }
  if (!place_.note.isEmpty()) {
    g.setPen(Qt::black);
    g.drawText(QRect(0, textTop + 20, width + 2 * left, 16), Qt::AlignCenter, place_.note);
  }
}

}  // namespace tilvar::gui
