// The window in both languages: the "Język / Language" menu, the stored
// choice, and Qt's own buttons following it.
#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/frm_eprom.h"
#include "app/language.h"
#include "hw/port.h"
#include "i18n/tr.h"
#include "tests/gui/scripted_dialogs.h"

using namespace tilvar;
using namespace tilvar::gui;

namespace {

hw::OpenResult NoPort(int) {
  hw::OpenResult r;
  r.backend = std::make_unique<hw::NullBackend>();
  r.reason = "no such device";
  return r;
}

QString YesButtonText() {
  QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
  return box.button(QMessageBox::Yes)->text();
}

// The captions without their Alt-letter marks.
QStringList MenuTitles(QMainWindow& w) {
  QStringList out;
  for (QAction* a : w.menuBar()->actions()) out << QString(a->text()).remove('&');
  return out;
}

bool HaveQtPolish() {
  return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pl.qm");
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT
  QTemporaryDir data_;
  test::ScriptedDialogs dialogs_;

  std::unique_ptr<TfrmEprom> Open() {
    WindowOptions o;
    o.dialogs = &dialogs_;
    o.openLpt = NoPort;
    o.dataFolder = data_.path();
    auto w = std::make_unique<TfrmEprom>(o);
    w->show();
    return w;
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, data_.path() + "/config");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, data_.path() + "/config");
    NameApplication();
  }
  void init() {
    QSettings("Tilvar", "Eprom").clear();
    SetLanguage(Language::Polish);
    InstallQtTranslations(Language::Polish);
  }

  void theMenuSwitchesCaptionsQtButtonsAndIsSaved() {
    auto w = Open();
    auto* menu = w->findChild<QMenu*>("mnuLanguage");
    QVERIFY(menu);
    QCOMPARE(QString(menu->title()).remove('&'), QString::fromUtf8("Język / Language"));
    // Before Help, after the program's own menus.
    const QStringList polish = MenuTitles(*w);
    QCOMPARE(polish.indexOf(QString::fromUtf8("Język / Language")) + 1, polish.indexOf("Pomoc"));
    auto* pl = w->findChild<QAction*>("mnuPolish");
    auto* en = w->findChild<QAction*>("mnuEnglish");
    QVERIFY(pl && en);
    QVERIFY(pl->isChecked() && !en->isChecked());
    if (HaveQtPolish()) QCOMPARE(YesButtonText(), "&Tak");

    en->trigger();
    QCOMPARE(CurrentLanguage(), Language::English);
    // Captions already on screen follow, and new messages come in English.
    QCOMPARE(w->findChild<QTabWidget*>("PageControl1")->tabText(1), "Buffer");
    QCOMPARE(w->findChild<QCheckBox*>("cbSkip_0xFF")->text(), "Skip 0xFF");
    w->findChild<QAction*>("mnuTest")->trigger();
    QCOMPARE(w->findChild<QLabel*>("StatusBar")->text(), "Programmer error: check the cable and the power supply");
    QVERIFY(en->isChecked() && !pl->isChecked());
    QCOMPARE(MenuTitles(*w).first(), "File");
    QCOMPARE(YesButtonText(), "&Yes");
    QCOMPARE(QSettings("Tilvar", "Eprom").value("Language").toString(), "en");

    pl->trigger();
    QCOMPARE(CurrentLanguage(), Language::Polish);
    QCOMPARE(MenuTitles(*w), polish);
    QCOMPARE(w->findChild<QCheckBox*>("cbSkip_0xFF")->text(), "Nie zapisuj 0xFF");
    w->findChild<QAction*>("mnuTest")->trigger();
    QCOMPARE(w->findChild<QLabel*>("StatusBar")->text(), QString::fromUtf8("Błąd programatora: Sprawdź kabel-zasilanie"));
    QCOMPARE(QSettings("Tilvar", "Eprom").value("Language").toString(), "pl");
    if (HaveQtPolish()) QCOMPARE(YesButtonText(), "&Tak");
  }

  void theStoredChoiceWinsOverTheLocaleAtStart() {
    QSettings("Tilvar", "Eprom").setValue("Language", "en");
    StartLanguage();
    QCOMPARE(CurrentLanguage(), Language::English);
    QCOMPARE(YesButtonText(), "&Yes");
    auto w = Open();
    QVERIFY(w->findChild<QAction*>("mnuEnglish")->isChecked());
    // Built in English: captions, tabs, tool tips, and the core's messages.
    QCOMPARE(MenuTitles(*w).first(), "File");
    auto* tabs = w->findChild<QTabWidget*>("PageControl1");
    QCOMPARE(tabs->tabText(0), "Settings");
    QCOMPARE(w->findChild<QToolButton*>("sbRead")->toolTip(), "Read the chip's contents (Ctrl+R)");
    w->findChild<QAction*>("mnuTest")->trigger();
    QCOMPARE(w->findChild<QLabel*>("StatusBar")->text(), "Programmer error: check the cable and the power supply");

    // A damaged value is no choice: the language stays as it was.
    QSettings("Tilvar", "Eprom").setValue("Language", "klingon");
    SetLanguage(Language::Polish);
    StartLanguage();
    QCOMPARE(CurrentLanguage(), Language::Polish);
  }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
