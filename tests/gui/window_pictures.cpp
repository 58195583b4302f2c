// Pictures of the window for a person to look at: every page and family
// group at a given size and language, saved as PNG files.
//   tilvar_window_pictures pl|en WIDTHxHEIGHT FOLDER
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "app/frm_eprom.h"
#include "app/language.h"
#include "sim/board.h"
#include "core/selection.h"
#include "i18n/tr.h"
#include "tests/gui/scripted_dialogs.h"

using namespace tilvar;
using namespace tilvar::gui;

namespace {
void Choose(TfrmEprom& w, const QStringList& path) {
  QMenu* menu = w.findChild<QMenu*>("mnuDevice");
  for (int i = 0; i < path.size() && menu; ++i) {
    QAction* hit = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().trimmed() == path[i] || a->text().trimmed() == QString::fromUtf8(T(path[i].toUtf8().constData())).trimmed())
        hit = a;
    if (!hit) qFatal("no menu entry %s", qPrintable(path[i]));
    if (i + 1 < path.size()) menu = hit->menu();
    else hit->trigger();
  }
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) return 2;
  const bool english = QString(argv[1]) == "en";
  const QStringList size = QString(argv[2]).split('x');
  const QString out = argv[3];
  QDir().mkpath(out);
  QTemporaryDir data;
  QStandardPaths::setTestModeEnabled(true);
  NameApplication();
  SetLanguage(english ? Language::English : Language::Polish);
  InstallQtTranslations(english ? Language::English : Language::Polish);
  test::ScriptedDialogs dialogs;
  WindowOptions o;
  o.dialogs = &dialogs;
  o.openLpt = [](int) {
    hw::OpenResult r;
    r.backend = std::make_unique<hw::NullBackend>();
    return r;
  };
  o.dataFolder = data.path();
  TfrmEprom w(o);
  w.show();
  w.resize(size.value(0).toInt(), size.value(1).toInt());
  w.ChangePort(TfrmEprom::kSimulatorPort);
  auto* tabs = w.findChild<QTabWidget*>("PageControl1");
  int n = 0;
  auto shoot = [&](const QString& name) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QTest::qWait(30);
    w.grab().save(QString("%1/%2-%3-%4.png").arg(out).arg(++n, 2, 10, QChar('0')).arg(argv[1]).arg(name));
  };
  const QList<QStringList> chips{{"EPROM", "27Cxxx", "27C256"},
                                 {"I2C", "24Cxxx", "24C02"},
                                 {"MCS-51", "AT89C5x", "AT89S53       (12KB)"},
                                 {"AVR", "AT90S4433   DIP28"},
                                 {"Mikroprocesor PIC", "PIC 16x84", "PIC 16F84A  (P 5mS)"}};
  for (const QStringList& chip : chips) {
    Choose(w, chip);
    tabs->setCurrentIndex(0);
    shoot("settings-" + QString(chip.last()).simplified().replace(' ', '_'));
    tabs->setCurrentIndex(1);
    shoot("buffer-" + QString(chip.last()).simplified().replace(' ', '_'));
  }
  Choose(w, chips[0]);
  tabs->setCurrentIndex(1);
  w.RunCommand(Command::Read);
  for (int a = 0; a < 40; ++a) w.VirtualBoard()->Chip()->Contents()[a * 97] = 0x12;
  w.RunCommand(Command::Verify);
  shoot("differences");
  for (int t = 2; t < tabs->count(); ++t) {
    tabs->setCurrentIndex(t);
    shoot("tab" + QString::number(t));
  }
  tabs->setCurrentIndex(0);
  Choose(w, {"Flash 29/39/49Fxxx", "39/49Fxxx", "39SF/49F040"});
  w.findChild<QToolButton*>("sbGetID")->click();
  w.findChild<QPushButton*>("btnCFI")->click();
  shoot("cfi");
  return 0;
}
