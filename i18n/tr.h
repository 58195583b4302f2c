// The translation calls every user-visible text goes through.
//   T("...")  a text written in Polish (the program's own language);
//   E("...")  a text written in English (the command line's own texts).
// Each returns the text in the language chosen for this process, or the text
// itself when the catalogue has no translation. format_arg keeps printf-style
// format checking through the call.
//
// The catalogues are the compiled .po folders of po/: share/locale/en/LC_MESSAGES/
// tilvar.mo turns the T texts into English, share/locale/pl/... the E texts
// into Polish. They are read once, on first use, and never change after: a
// lookup is a hash-map probe with no allocation, safe from any thread.
#pragma once
#include <string>
#include <string_view>

namespace tilvar {

const char* T(const char* polish) __attribute__((format_arg(1)));
const char* E(const char* english) __attribute__((format_arg(1)));

// Marks a text for the catalogues where it cannot be translated yet (a static
// table read before the language is chosen): pass it through T or E where it
// is shown.
constexpr const char* TN(const char* polish) { return polish; }
constexpr const char* EN(const char* english) { return english; }

enum class Language { Polish, English };

// The language the locale variables ask for, as gettext reads them but
// without needing the locale to be generated: LANGUAGE (a colon list; its
// first pl* or en* entry), then the first set of LC_ALL, LC_MESSAGES, LANG.
// Polish for pl*, C, C.*, POSIX or nothing set; English for anything else.
Language LanguageFromEnvironment();
// The same rule on given values (nullptr or "" = unset).
Language LanguageFromVariables(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

// The process's language: LanguageFromEnvironment() until SetLanguage.
Language CurrentLanguage();
void SetLanguage(Language language);
// "pl" / "en"; false for anything else.
bool ParseLanguage(std::string_view code, Language& language);
const char* LanguageCode(Language language);

// A caption shown in either language, in the current one: for texts put on
// screen before a language switch. nullptr when no catalogue knows it.
const char* Retranslate(std::string_view shown);

// The folder the catalogues were read from ("" when none was found).
std::string CatalogueFolder();

// A printf-style text of up to 1023 bytes (a translated format's arguments
// filled in), for the layers below the core's Format.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tilvar
