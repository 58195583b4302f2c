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
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>

#include "app/about.h"
#include "app/frm_eprom.h"
#include "sim/board.h"
#include "core/commands.h"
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

// A text a Polish reader wrote: a Polish letter, a word of the program's
// Polish no English text uses, or a caption the catalogue knows in another
// form (a file-type entry by its label).
bool LooksPolish(const QString& shown) {
  static const QString letters = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  for (QChar c : shown)
    if (letters.contains(c)) return true;
  static const QRegularExpression words(
      "\\b(Bufor|Ustawienia|Mikroprocesor|Oprogramowanie|Wybierz|Binarny|binarny|Wszystkie|kasowany|Programowanie|"
      "Odczyt|Zapis|Kasuj|Blokada|plik|Plik|bajt\\w*|zakres\\w*|Wykonaj|Pomoc|Edycja)\\b");
  if (words.match(shown).hasMatch()) return true;
  const QString text = shown.left(shown.indexOf('|'));
  const QByteArray utf8 = QString(text).remove('&').toUtf8();
  const char* now = Retranslate(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  return now && QString::fromUtf8(now) != QString(text).remove('&');
}

// Every text the window shows or can show: captions, menus, hints, titles,
// tab and column names, list entries; with where it was found.
QList<QPair<QString, QString>> ShownTexts(QWidget& window) {
  QList<QPair<QString, QString>> out;
  auto add = [&](const QObject* o, const QString& what, const QString& text) {
    if (!text.trimmed().isEmpty()) out.append({o->objectName() + " " + what, text});
  };
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* w : widgets) {
    add(w, "hint", w->toolTip());
    if (w->isWindow() || qobject_cast<QDockWidget*>(w)) add(w, "title", w->windowTitle());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, "caption", b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) add(w, "label", l->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, "group", g->title());
    if (auto* m = qobject_cast<QMenu*>(w)) add(w, "menu", m->title());
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) add(w, "field", e->text());
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) add(w, "tab", t->tabText(i));
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) add(w, "entry", c->itemText(i));
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
      for (int c = 0; c < v->model()->columnCount(); ++c)
        add(w, "column", v->model()->headerData(c, Qt::Horizontal).toString());
  }
  for (QAction* a : window.findChildren<QAction*>()) {
    add(a, "action", a->text());
    add(a, "action hint", a->toolTip());
  }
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

  // Switched to English after a failed verify, then every family chosen, a
  // read on the virtual board, the dialogs opened: no Polish anywhere.
  void everyTextOfTheWindowIsEnglish() {
    auto w = Open();
    w->ChangePort(TfrmEprom::kSimulatorPort);
    auto* device = w->findChild<QMenu*>("mnuDevice");
    // The first leaf of each top-level entry: the family's group and captions.
    QList<QAction*> leaves;
    for (QAction* top : device->actions()) {
      QAction* a = top;
      while (a && a->menu()) {
        QAction* next = nullptr;
        for (QAction* c : a->menu()->actions())
          if (!c->isSeparator() && c->isEnabled() && c->isVisible() && !next) next = c;
        a = next;
      }
      if (a && a != top) leaves << a;
      else if (a && a->isEnabled()) leaves << a;
    }
    QVERIFY(leaves.size() > 10);
    QMenu* menu = device;
    for (const char* caption : {"EPROM", "27Cxxx", "27C256"})
      for (QAction* a : menu->actions())
        if (a->text().trimmed() == caption) {
          if (a->menu()) menu = a->menu();
          else a->trigger();
          break;
        }
    w->RunCommand(Command::Read);
    w->VirtualBoard()->Chip()->Contents()[5] = 0;
    w->RunCommand(Command::Verify);
    QVERIFY2(w->findChild<QDockWidget*>("dkDifferences")->isVisible(), qPrintable(w->findChild<QLabel*>("StatusBar")->text() + w->windowTitle()));
    w->findChild<QAction*>("mnuEnglish")->trigger();
    QStringList polish;
    auto check = [&](const QString& where) {
      for (const auto& [what, text] : ShownTexts(*w))
        if (LooksPolish(text) && !text.contains("Language")) polish << where + ": " + what + ": " + text;
    };
    // What the status line said before the switch stays as it was said.
    w->Message("", kPlain);
    check("start");
    for (QAction* leaf : leaves) {
      leaf->trigger();
      w->RunCommand(Command::Read);
      check(QString(leaf->text()).remove('&'));
    }
    w->LoadCommand();
    for (const auto& box : dialogs_.boxes)
      if (box.kind == "open" && LooksPolish(box.text)) polish << "open dialog: " + box.text;
    for (const QString& filter : dialogs_.lastFilters)
      if (LooksPolish(filter)) polish << "file type: " + filter;
    TMenuAbout about(w.get());
    for (const auto& [what, text] : ShownTexts(about))
      if (LooksPolish(text)) polish << "About: " + what + ": " + text;
    polish.removeDuplicates();
    for (const QString& p : polish) qWarning("%s", qPrintable(p));
    QVERIFY2(polish.isEmpty(), qPrintable(polish.join('\n')));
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
