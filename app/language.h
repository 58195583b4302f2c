// The window's language: the "Język / Language" menu, the stored choice and
// Qt's own texts (dialog buttons) in step with the program's.
#pragma once
#include "i18n/tr.h"

class QKeySequence;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace tilvar::gui {

class TfrmEprom;

// At start, before the window is built: the language stored with the
// settings (else the locale's), and Qt's own texts to match.
void StartLanguage();
// Qt's translation of its own texts for the language (none for English,
// Qt's source language).
void InstallQtTranslations(Language language);
// Adds the menu (object name mnuLanguage) before the Help menu, its two
// checkable actions mnuPolish and mnuEnglish showing the current language.
QMenu* AddLanguageMenu(TfrmEprom& window);
// What the menu does: the new language for messages, Qt's texts and the
// captions already on screen, saved with the settings.
void SwitchLanguage(TfrmEprom& window, Language language);
// Every caption, title and tool tip under the window that a catalogue
// knows, put into the current language.
void RetranslateWidgets(QMainWindow& window);
// A tool tip that ends with its command's keys, " (Ctrl+R)": kept across a
// change of language.
void ShowShortcutInHint(QWidget* widget, const QKeySequence& keys);
// Alt+letter for the menu bar's entries and the items of its menus: the
// first letter of each caption not yet taken in its menu. Run again after
// the captions change.
void MarkAccelerators(QMenuBar* bar);

}  // namespace tilvar::gui
