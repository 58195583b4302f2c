/*
 * Builds the modal About box: a row of four painted board emblems, the program title, a read-only
 * version field and an OK button that accepts the dialog. The emblems are one private widget type
 * that differs only in body colour.
 */
#include "app/about.h"
#include "i18n/tr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tilvar::gui {

namespace {
// A small drawn emblem: the board with its ZIF socket.
class Emblem : public QWidget {
 public:
  // The fixed 64 by 64 size matches the fixed pixel coordinates paintEvent draws at, so the layout
  // cannot stretch the emblem.
  explicit Emblem(int kind, QWidget* parent) : QWidget(parent), kind_(kind) { setFixedSize(64, 64); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0, 110, 60), QColor(30, 60, 140), QColor(150, 40, 40), QColor(90, 90, 90)};
    p.setBrush(colours[kind_ % 4]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 6, 6);
    p.setBrush(QColor(240, 240, 230));
    p.drawRect(20, 10, 24, 44);
    p.setBrush(QColor(40, 40, 40));
    // Eight pin pairs 5 px apart from y 12 end at y 47, inside the socket rectangle spanning y 10
    // to 54.
    for (int i = 0; i < 8; ++i) {
      p.drawRect(16, 12 + i * 5, 4, 2);
      p.drawRect(44, 12 + i * 5, 4, 2);
    }
  }

 private:
  int kind_;
};
}  // namespace

TMenuAbout::TMenuAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("MenuAbout");
  setWindowTitle(QString::fromUtf8(T("Informacje...")));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  auto* pictures = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) pictures->addWidget(new Emblem(i, this));
  v->addLayout(pictures);
  auto* title = new QLabel(QString::fromUtf8(T("Tilvar Eprom  -  programator PL-0v5")), this);
  title->setAlignment(Qt::AlignCenter);
  v->addWidget(title);
  // A read-only line edit still lets the version text be selected and copied.
  auto* version = new QLineEdit(QStringLiteral("0.97h"), this);
  version->setObjectName("edVersion");
  version->setReadOnly(true);
  version->setAlignment(Qt::AlignCenter);
  v->addWidget(version);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  v->addWidget(ok, 0, Qt::AlignCenter);
  // Set last, once every widget is in the layout, so the locked size fits the finished contents.
  setFixedSize(sizeHint());
}

}  // namespace tilvar::gui
