// The progress gauge: a bar in the operation's colour on a white (or, for a
// white bar, navy) background with the percentage in the middle.
#pragma once
#include <QColor>
#include <QWidget>

namespace tilvar::gui {

class Gauge : public QWidget {
  Q_OBJECT
 public:
  explicit Gauge(QWidget* parent = nullptr);
  void SetMaximum(int m) { maximum_ = m; }
  int Maximum() const { return maximum_; }
  void SetProgress(int p) { progress_ = p; }
  int Progress() const { return progress_; }
  void SetColours(QColor fore, QColor back) {
    fore_ = fore;
    back_ = back;
  }
  QColor Foreground() const { return fore_; }
  QColor Background() const { return back_; }
  int Percent() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int maximum_ = 100;
  int progress_ = 0;
  QColor fore_ = Qt::black, back_ = Qt::white;
};

}  // namespace tilvar::gui
