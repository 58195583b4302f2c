#include "i18n/tr.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "i18n/mo_file.h"

#ifndef TILVAR_INSTALL_LOCALEDIR
#define TILVAR_INSTALL_LOCALEDIR "/usr/share/locale"
#endif

namespace tilvar {

namespace {

struct Catalogues {
  MoCatalogue english;  // Polish texts (T) -> English
  MoCatalogue polish;   // English texts (E) -> Polish
  std::string folder;
};

std::string ExecutableFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string p(path, static_cast<size_t>(n));
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

// The folders a catalogue may be in, first match wins: beside the program
// (the build tree keeps build/share/locale next to build/cli and build/app, an
// install /usr/share/locale next to /usr/bin), and the folder of the install
// this program was built for. TILVAR_LOCALEDIR names the only folder instead
// (one without catalogues leaves every text as written).
std::vector<std::string> CandidateFolders() {
  std::vector<std::string> out;
  if (const char* v = std::getenv("TILVAR_LOCALEDIR"); v && *v) return {v};
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    out.push_back(exe + "/../share/locale");
    out.push_back(exe + "/../../share/locale");  // the test programs sit one folder deeper
  }
  out.emplace_back(TILVAR_INSTALL_LOCALEDIR);
  return out;
}

void Load(MoCatalogue& c, const char* language, const std::vector<std::string>& folders, std::string& found) {
  for (const std::string& f : folders) {
    if (!c.LoadFile(f + "/" + language + "/LC_MESSAGES/tilvar.mo")) continue;  // absent or damaged
    if (found.empty()) found = f;
    return;
  }
}

// Read on first use and kept to the end: a thread still translating while
// the process exits must not find it gone.
const Catalogues& Get() {
  static const Catalogues* cats = [] {
    auto* c = new Catalogues;
    const auto folders = CandidateFolders();
    Load(c->english, "en", folders, c->folder);
    Load(c->polish, "pl", folders, c->folder);
    return c;
  }();
  return *cats;
}

// -1 until the environment is read or SetLanguage is called.
std::atomic<int> g_language{-1};

bool Empty(const char* v) { return v == nullptr || *v == '\0'; }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

Language LanguageFromVariables(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
  if (!Empty(language)) {
    // Its first entry this program has a catalogue for decides.
    std::string_view list(language);
    while (!list.empty()) {
      const size_t colon = list.find(':');
      const std::string_view item = list.substr(0, colon);
      if (StartsWith(item, "pl")) return Language::Polish;
      if (StartsWith(item, "en")) return Language::English;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  const char* locale = !Empty(lcAll) ? lcAll : !Empty(lcMessages) ? lcMessages : lang;
  if (Empty(locale)) return Language::Polish;
  const std::string_view name(locale);
  if (StartsWith(name, "pl") || name == "C" || name == "POSIX" || StartsWith(name, "C.")) return Language::Polish;
  return Language::English;
}

Language LanguageFromEnvironment() {
  return LanguageFromVariables(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                               std::getenv("LANG"));
}

Language CurrentLanguage() {
  int v = g_language.load(std::memory_order_acquire);
  if (v < 0) {
    // Threads racing here all compute the same answer; a SetLanguage in between wins.
    int expected = -1;
    const int fromEnv = static_cast<int>(LanguageFromEnvironment());
    v = g_language.compare_exchange_strong(expected, fromEnv, std::memory_order_acq_rel) ? fromEnv : expected;
  }
  return static_cast<Language>(v);
}

void SetLanguage(Language language) { g_language.store(static_cast<int>(language), std::memory_order_release); }

bool ParseLanguage(std::string_view code, Language& language) {
  if (code == "pl") {
    language = Language::Polish;
    return true;
  }
  if (code == "en") {
    language = Language::English;
    return true;
  }
  return false;
}

const char* LanguageCode(Language language) { return language == Language::Polish ? "pl" : "en"; }

const char* T(const char* polish) {
  if (CurrentLanguage() == Language::Polish) return polish;
  const char* t = Get().english.Find(polish);
  return t ? t : polish;
}

const char* E(const char* english) {
  if (CurrentLanguage() == Language::English) return english;
  const char* t = Get().polish.Find(english);
  return t ? t : english;
}

const char* Retranslate(std::string_view shown) {
  const Catalogues& c = Get();
  if (CurrentLanguage() == Language::English) {
    if (const char* t = c.english.Find(shown)) return t;
    return c.polish.Source(shown);
  }
  if (const char* t = c.english.Source(shown)) return t;
  return c.polish.Find(shown);
}

std::string CatalogueFolder() { return Get().folder; }

std::string Printf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace tilvar
