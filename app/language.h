// The window's language: the "Język / Language" menu, the stored choice and
// Qt's own texts (dialog buttons) in step with the program's.
#pragma once
#include "i18n/tr.h"

class QMainWindow;
class QMenu;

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

}  // namespace tilvar::gui
