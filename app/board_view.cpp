#include "app/board_view.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tilvar::gui {

namespace {
QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(' '); }
}  // namespace

int SlotImage(const SwitchPicture& p, int slot) {
  // The Tilvar board's bank is mounted the other way round: switch 1 sits at
  // the right and its ON side is at the bottom.
  const int k = p.trk9 ? slot : 13 - slot;
  const QChar c = At(p.switchText, 2 + 2 * k);
  if (c == '0') return p.trk9 ? 2 : 1;
  if (c == '1') return p.trk9 ? 1 : 2;
  return 0;
}

int SlotSwitchNumber(const SwitchPicture& p, int slot) { return p.trk9 ? slot : 13 - slot; }

int JumperPosition(const SwitchPicture& p) {
  const QChar c = At(p.switchText, 2);
  return (c == '3' || c == '4' || c == '5') ? c.digitValue() : 0;
}

DipSwitchView::DipSwitchView(QWidget* parent) : QWidget(parent) {
  setObjectName("pDip");
  setMinimumSize(sizeHint());
}

void DipSwitchView::SetPicture(const SwitchPicture& p) {
  pic_ = p;
  update();
}

void DipSwitchView::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  QFont small = font();
  small.setPointSize(7);
  g.setFont(small);

  // The switch bank: a red body with twelve slots.
  const int x0 = 8, y0 = 18, slotW = 16, slotH = 40;
  const QRect body(x0 - 4, y0 - 4, 12 * slotW + 8, slotH + 8);
  g.setPen(QColor(90, 0, 0));
  g.setBrush(QColor(200, 30, 30));
  g.drawRoundedRect(body, 3, 3);
  // "ON" on the side where a switch in the ON state has its lever.
  g.setPen(Qt::black);
  const bool onTop = pic_.trk9;
  g.drawText(QRect(body.right() + 4, onTop ? body.top() : body.bottom() - 14, 24, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("ON"));
  for (int slot = 1; slot <= 12; ++slot) {
    const QRect r(x0 + (slot - 1) * slotW + 2, y0, slotW - 4, slotH);
    g.setPen(QColor(60, 0, 0));
    g.setBrush(QColor(70, 20, 20));
    g.drawRect(r);
    const int img = SlotImage(pic_, slot);
    if (img) {
      g.setBrush(Qt::white);
      g.setPen(Qt::black);
      const QRect lever(r.left() + 1, img == 1 ? r.top() + 1 : r.bottom() - slotH / 2 + 1, r.width() - 2, slotH / 2 - 2);
      g.drawRect(lever);
    }
    g.setPen(Qt::black);
    g.drawText(QRect(r.left() - 3, body.bottom() + 2, slotW, 12), Qt::AlignCenter,
               QString::number(SlotSwitchNumber(pic_, slot)));
  }
  g.drawText(QRect(x0, 0, 12 * slotW, 14), Qt::AlignLeft | Qt::AlignVCenter,
             pic_.trk9 ? QStringLiteral("Przełącznik (TRK9)") : QStringLiteral("Przełącznik (Tilvar)"));

  // The Vpp jumper: three positions, the cap on the one chosen.
  const int jx = body.right() + 34, jy = y0;
  g.drawText(QRect(jx - 4, 0, 70, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zwora Vpp"));
  const int pos = JumperPosition(pic_);
  for (int i = 0; i < 3; ++i) {
    const int px = jx + i * 18;
    g.setPen(Qt::black);
    g.setBrush(QColor(230, 200, 60));
    g.drawEllipse(QPoint(px + 4, jy + 6), 3, 3);
    g.drawEllipse(QPoint(px + 4, jy + 26), 3, 3);
    if (pos == 3 + i) {
      g.setBrush(QColor(20, 20, 20));
      g.drawRoundedRect(QRect(px - 1, jy, 10, 33), 2, 2);
    }
    g.drawText(QRect(px - 3, jy + 36, 14, 12), Qt::AlignCenter, QString::number(3 + i));
  }
}

SocketPlacement PlacementFor(int chipPackage, bool trk9, const QString& adapterLabel) {
  SocketPlacement p;
  // Picture tops of the small packages on the board drawing, converted to the
  // ZIF pin their pin 1 lands on (pin pitch of the drawing: about 12.9 px).
  auto fromTop = [](int top) { return 1 + static_cast<int>(std::lround((top - 29) / 12.857)); };
  auto bottomAligned = [&](int pins) {
    p.pins = pins;
    p.firstZifPin = 1 + (32 - pins) / 2;
  };
  switch (chipPackage) {
    case 12: p.pins = 8; p.firstZifPin = fromTop(trk9 ? 92 : 119); p.icsp = trk9; break;
    case 16: p.pins = 18; p.firstZifPin = fromTop(trk9 ? 93 : 119); p.icsp = trk9; break;
    case 16505: p.pins = 14; p.firstZifPin = fromTop(trk9 ? 93 : 119); p.icsp = trk9; break;
    case 25: p.pins = 8; p.firstZifPin = fromTop(trk9 ? 144 : 29); p.icsp = trk9; break;
    case 93: p.pins = 8; p.firstZifPin = fromTop(trk9 ? 144 : 78); p.icsp = trk9; break;
    case 240: p.pins = 8; p.firstZifPin = fromTop(trk9 ? 65 : 54); p.icsp = trk9; break;
    case 24: case 2716: case 2732: case 2816: bottomAligned(24); break;
    case 28: case 29256: bottomAligned(28); break;
    case 32: case 28001: bottomAligned(32); break;
    case 48: p.adapter = QStringLiteral("Adapter TSOP48"); break;
    case 51: p.adapter = QStringLiteral("Adapter MCS-51 (DIP40)"); break;
    case 2051: p.adapter = QStringLiteral("Adapter 89Cx051 (DIP20)"); break;
    case 2313: p.adapter = QStringLiteral("Adapter AVR (DIP20)"); break;
    case 8748: case 8749: p.adapter = adapterLabel.trimmed().isEmpty() ? QStringLiteral("Adapter") : adapterLabel.trimmed(); break;
    case 16877: p.adapter = QStringLiteral("Złącze ICSP"); p.icsp = true; break;
    default: break;
  }
  if (p.pins && p.firstZifPin + p.pins / 2 - 1 > 16) p.firstZifPin = 17 - p.pins / 2;
  if (p.firstZifPin < 1) p.firstZifPin = 1;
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
  QFont small = font();
  small.setPointSize(7);
  g.setFont(small);
  const int pitch = 13, top = 28, left = 30, width = 70;
  // The ZIF socket: lever at the top, next to pin 1.
  const QRect zif(left, top - 8, width, 16 * pitch + 12);
  g.setPen(QColor(40, 40, 40));
  g.setBrush(QColor(60, 120, 60));
  g.drawRoundedRect(zif, 4, 4);
  g.setPen(QPen(QColor(90, 90, 90), 3));
  g.drawLine(zif.right() - 6, zif.top() + 4, zif.right() - 6, zif.top() - 18);
  g.setPen(Qt::black);
  g.drawText(QRect(0, 0, width + 2 * left, 14), Qt::AlignCenter, QStringLiteral("ZIF 32"));
  for (int i = 0; i < 16; ++i) {
    const int y = top + i * pitch;
    g.setBrush(QColor(210, 210, 210));
    g.setPen(QColor(30, 30, 30));
    g.drawRect(left + 4, y - 3, 8, 7);
    g.drawRect(left + width - 12, y - 3, 8, 7);
    if (i == 0 || i == 15) {
      g.drawText(QRect(0, y - 6, left - 2, 12), Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
      g.drawText(QRect(left + width + 2, y - 6, 24, 12), Qt::AlignLeft | Qt::AlignVCenter, QString::number(32 - i));
    }
  }
  if (place_.pins > 0) {
    const int n = place_.pins / 2;
    const int y0 = top + (place_.firstZifPin - 1) * pitch - 6;
    const QRect chip(left + 14, y0, width - 28, n * pitch);
    g.setBrush(QColor(25, 25, 25));
    g.setPen(Qt::black);
    g.drawRect(chip);
    // Notch and pin-1 dot show how the chip is turned.
    g.setBrush(QColor(60, 120, 60));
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
  if (!place_.adapter.isEmpty()) {
    g.setPen(Qt::black);
    g.setBrush(QColor(255, 250, 200));
    const QRect r(2, textTop, width + 2 * left - 4, 18);
    g.drawRect(r);
    g.drawText(r, Qt::AlignCenter, place_.adapter);
  } else if (place_.icsp) {
    g.setPen(Qt::black);
    g.drawText(QRect(0, textTop, width + 2 * left, 16), Qt::AlignCenter, QStringLiteral("lub złącze ICSP"));
  }
}

}  // namespace tilvar::gui
