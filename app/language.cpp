#include "app/language.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QKeySequence>
#include <QTabWidget>
#include <QTranslator>

#include "app/frm_eprom.h"
#include "app/qsettings_store.h"

namespace tilvar::gui {

namespace {

constexpr const char* kSettingName = "Language";

QTranslator& QtTranslator() {
  static QTranslator* t = new QTranslator(qApp);
  return *t;
}

bool RetranslatedExactly(const QString& shown, QString& out) {
  const QByteArray utf8 = shown.toUtf8();
  const char* t = Retranslate(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  if (!t) return false;
  out = QString::fromUtf8(t);
  return true;
}

// The text in the current language when a catalogue knows it as shown, or
// without the accelerator mark the window added (MarkAccelerators marks the
// new text again).
bool Retranslated(const QString& shown, QString& out) {
  if (shown.isEmpty()) return false;
  if (RetranslatedExactly(shown, out)) return true;
  const qsizetype amp = shown.indexOf('&');
  if (amp < 0 || shown.mid(amp, 2) == QStringLiteral("&&")) return false;
  return RetranslatedExactly(QString(shown).remove(amp, 1), out);
}

QString HintKeys(const QWidget* w) {
  const QString keys = w->property("hintKeys").toString();
  return keys.isEmpty() ? QString() : " (" + keys + ")";
}

// Marks the first free letter of each caption; "&&" stays a plain "&".
void MarkCaptions(const QList<QAction*>& actions) {
  QSet<QChar> taken;
  for (QAction* a : actions) {
    const QString text = a->text();
    const qsizetype amp = text.indexOf('&');
    if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != '&') taken.insert(text[amp + 1].toLower());
  }
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    QString text = a->text();
    const qsizetype amp = text.indexOf('&');
    if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != '&') continue;  // marked already
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == '&') {
        ++i;  // "&&"
        continue;
      }
      if (!text[i].isLetterOrNumber() || taken.contains(text[i].toLower())) continue;
      taken.insert(text[i].toLower());
      text.insert(i, '&');
      a->setText(text);
      break;
    }
  }
}

template <class Get, class Set>
void Apply(Get get, Set set) {
  QString t;
  if (Retranslated(get(), t)) set(t);
}

// Captions the session keeps for the window to draw, made in the old language.
void RetranslateSession(Session& s) {
  Controls& c = s.controls;
  IdPanel& id = s.idPanel;
  std::vector<std::string*> texts = {&c.cbSkip_0xFF_caption, &c.cb5555_caption, &c.lbLoopPeak, &c.lbAdapter,
                                     &id.lbLockbit, &id.lbBootBlock2, &id.edLockMode, &id.edManufacName,
                                     &id.edDeviceName};
  for (std::string* text : FamilyCaptions(s)) texts.push_back(text);
  for (std::string* text : texts) {
    if (const char* t = Retranslate(*text)) *text = t;
  }
  // The title after a read: the prefix, the chip, then a word of the program's.
  const std::string chip = std::string(kTitlePrefix) + c.edDevice;
  if (c.title.size() > chip.size() && c.title.compare(0, chip.size(), chip) == 0)
    if (const char* t = Retranslate(std::string_view(c.title).substr(chip.size()))) c.title = chip + t;
}

void Save(Language language) {
  QSettingsStore store;
  if (!store.Open()) return;
  store.WriteString(kSettingName, LanguageCode(language));
  store.Close();
}

}  // namespace

void InstallQtTranslations(Language language) {
  QTranslator& t = QtTranslator();
  QCoreApplication::removeTranslator(&t);
  if (language != Language::Polish) return;
  // Without the qt6-translations-l10n package Qt's texts stay English.
  if (t.load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&t);
}

void StartLanguage() {
  QSettingsStore store;
  if (store.Open()) {
    Language stored;
    if (auto v = store.ReadString(kSettingName); v && ParseLanguage(*v, stored)) SetLanguage(stored);
    store.Close();
  }
  InstallQtTranslations(CurrentLanguage());
}

QMenu* AddLanguageMenu(TfrmEprom& window) {
  // Named in both languages: whoever cannot read the one finds the other.
  auto* menu = new QMenu(QString::fromUtf8(T("Język / Language")), &window);
  menu->setObjectName("mnuLanguage");
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  // Each language in its own name.
  const struct {
    const char* name;
    const char* caption;
    Language language;
  } items[] = {{"mnuPolish", "Polski", Language::Polish}, {"mnuEnglish", "English", Language::English}};
  for (const auto& item : items) {
    QAction* a = menu->addAction(QString::fromUtf8(item.caption));
    a->setObjectName(item.name);
    a->setCheckable(true);
    a->setChecked(CurrentLanguage() == item.language);
    group->addAction(a);
    const Language l = item.language;
    QObject::connect(a, &QAction::triggered, &window, [&window, l] { SwitchLanguage(window, l); });
  }
  QMenuBar* bar = window.menuBar();
  QAction* before = nullptr;
  if (auto* help = window.findChild<QMenu*>("mnuHelp")) before = help->menuAction();
  bar->insertMenu(before, menu);
  return menu;
}

void SwitchLanguage(TfrmEprom& window, Language language) {
  if (auto* a = window.findChild<QAction*>(language == Language::Polish ? "mnuPolish" : "mnuEnglish"))
    a->setChecked(true);
  if (language == CurrentLanguage()) return;
  SetLanguage(language);
  Save(language);
  InstallQtTranslations(language);
  RetranslateSession(window.session());
  RetranslateWidgets(window);
  MarkAccelerators(window.menuBar());
  window.RenderPanel();
}

void RetranslateWidgets(QMainWindow& window) {
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* w : widgets) {
    {
      // A tool tip naming keys: the hint is translated, the keys stay.
      const QString keys = HintKeys(w);
      QString hint = w->toolTip();
      if (!keys.isEmpty() && hint.endsWith(keys)) hint.chop(keys.size());
      QString t;
      if (Retranslated(hint, t)) w->setToolTip(t + keys);
    }
    if (w->isWindow() || qobject_cast<QDockWidget*>(w)) Apply([&] { return w->windowTitle(); }, [&](const QString& t) { w->setWindowTitle(t); });
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      Apply([&] { return b->text(); }, [&](const QString& t) { b->setText(t); });
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      Apply([&] { return l->text(); }, [&](const QString& t) { l->setText(t); });
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      Apply([&] { return g->title(); }, [&](const QString& t) { g->setTitle(t); });
    } else if (auto* m = qobject_cast<QMenu*>(w)) {
      Apply([&] { return m->title(); }, [&](const QString& t) { m->setTitle(t); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        Apply([&] { return tabs->tabText(i); }, [&](const QString& t) { tabs->setTabText(i, t); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i)
        Apply([&] { return c->itemText(i); }, [&](const QString& t) { c->setItemText(i, t); });
    } else if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) {
      // Read-only fields show the program's words; what the user typed stays.
      Apply([&] { return e->text(); }, [&](const QString& t) { e->setText(t); });
    }
  }
  for (QAction* a : window.findChildren<QAction*>()) {
    if (a->menu()) continue;  // a menu's own action follows its title
    const QString text = a->text();
    QString t;
    if (Retranslated(a->toolTip(), t) && a->toolTip() != QString(text).remove('&')) a->setToolTip(t);
    if (Retranslated(text, t)) a->setText(t);
  }
}

}  // namespace tilvar::gui

namespace tilvar::gui {

void ShowShortcutInHint(QWidget* widget, const QKeySequence& keys) {
  if (!widget || keys.isEmpty()) return;
  QString hint = widget->toolTip();
  const QString old = HintKeys(widget);
  if (!old.isEmpty() && hint.endsWith(old)) hint.chop(old.size());
  widget->setProperty("hintKeys", keys.toString(QKeySequence::NativeText));
  widget->setToolTip(hint + HintKeys(widget));
}

void MarkAccelerators(QMenuBar* bar) {
  MarkCaptions(bar->actions());
  for (QAction* top : bar->actions())
    if (QMenu* m = top->menu()) {
      MarkCaptions(m->actions());
      for (QAction* a : m->actions())
        if (a->menu() && a->menu()->objectName() != "mnuRecent") MarkCaptions(a->menu()->actions());
    }
}

}  // namespace tilvar::gui
