#include "app/gauge.h"

#include <QPainter>
#include <algorithm>

namespace tilvar::gui {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
  setObjectName("gProcess");
  setMinimumHeight(18);
}

int Gauge::Percent() const {
  if (maximum_ <= 0) return 0;
  const long long p = std::clamp<long long>(progress_, 0, maximum_);
  return static_cast<int>(p * 100 / maximum_);
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  g.fillRect(r, back_);
  const int filled = maximum_ > 0 ? static_cast<int>(static_cast<long long>(r.width()) * Percent() / 100) : 0;
  g.fillRect(QRect(r.left(), r.top(), filled, r.height() + 1), fore_);
  g.setPen(Qt::gray);
  g.drawRect(r);
  // The percentage stays readable on both halves.
  const QString text = QString::number(Percent()) + "%";
  g.setClipRect(QRect(r.left(), r.top(), filled, r.height() + 1));
  g.setPen(fore_.lightness() > 128 ? Qt::black : Qt::white);
  g.drawText(r, Qt::AlignCenter, text);
  g.setClipRect(QRect(r.left() + filled, r.top(), r.width() - filled + 1, r.height() + 1));
  g.setPen(back_.lightness() > 128 ? Qt::black : Qt::white);
  g.drawText(r, Qt::AlignCenter, text);
}

}  // namespace tilvar::gui
