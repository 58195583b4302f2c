// The translation calls: choosing the language, reading catalogues, and the
// texts both ways.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "i18n/mo_file.h"
#include "i18n/tr.h"

using namespace tilvar;

namespace {

// The texts the other tests compare are the program's own, Polish ones,
// whatever locale the tests are started in.
const bool kPolishTexts = [] {
  SetLanguage(Language::Polish);
  return true;
}();

// A .mo file as msgfmt writes it (no hash table), in either byte order.
std::vector<char> MakeMo(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false) {
  entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
  const uint32_t n = static_cast<uint32_t>(entries.size());
  std::vector<char> out(28 + 16 * n);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
  };
  put(0, 0x950412de);
  put(4, 0);
  put(8, n);
  put(12, 28);
  put(16, 28 + 8 * n);
  auto add = [&](size_t table, const std::string& s) {
    put(table, static_cast<uint32_t>(s.size()));
    put(table + 4, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back('\0');
  };
  for (uint32_t i = 0; i < n; ++i) add(28 + 8 * i, entries[i].first);
  for (uint32_t i = 0; i < n; ++i) add(28 + 8 * n + 8 * i, entries[i].second);
  return out;
}

}  // namespace

TEST(Language, FollowsTheLocaleVariablesWithoutTheLocaleBeingThere) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang;
    Language want;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, Language::Polish},
      {"", "", "", "", Language::Polish},
      {nullptr, nullptr, nullptr, "C", Language::Polish},
      {nullptr, nullptr, nullptr, "C.UTF-8", Language::Polish},
      {nullptr, "POSIX", nullptr, "en_US.UTF-8", Language::Polish},
      {nullptr, nullptr, nullptr, "pl_PL.UTF-8", Language::Polish},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::English},
      {nullptr, nullptr, "en_GB.UTF-8", "pl_PL.UTF-8", Language::English},
      {nullptr, "pl_PL.UTF-8", "en_GB.UTF-8", "en_US", Language::Polish},
      {nullptr, "", "en_GB.UTF-8", "pl_PL", Language::English},
      {"en_US:pl", nullptr, nullptr, "pl_PL.UTF-8", Language::English},
      {"de:pl:en", nullptr, nullptr, "en_US.UTF-8", Language::Polish},
      {"de", nullptr, nullptr, "pl_PL.UTF-8", Language::Polish},
      {"pl", nullptr, nullptr, "C", Language::Polish},
      {"en", nullptr, nullptr, nullptr, Language::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LANGUAGE=") + (c.language ? c.language : "-") + " LC_ALL=" + (c.lcAll ? c.lcAll : "-") +
                 " LC_MESSAGES=" + (c.lcMessages ? c.lcMessages : "-") + " LANG=" + (c.lang ? c.lang : "-"));
    EXPECT_EQ(LanguageFromVariables(c.language, c.lcAll, c.lcMessages, c.lang), c.want);
  }
  Language l = Language::Polish;
  EXPECT_TRUE(ParseLanguage("en", l));
  EXPECT_EQ(l, Language::English);
  EXPECT_FALSE(ParseLanguage("EN", l));
  EXPECT_FALSE(ParseLanguage("", l));
  EXPECT_STREQ(LanguageCode(Language::Polish), "pl");
}

TEST(MoCatalogue, ReadsBothByteOrdersAndLooksUpBothWays) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    MoCatalogue c;
    EXPECT_TRUE(c.Load(MakeMo({{"Weryfikacja OK", "Verification OK"}, {"Błąd w 0x%06X", "Error at 0x%06X"}}, big)));
    EXPECT_EQ(c.Size(), 2u);
    EXPECT_STREQ(c.Find("Weryfikacja OK"), "Verification OK");
    EXPECT_STREQ(c.Find("Błąd w 0x%06X"), "Error at 0x%06X");
    EXPECT_STREQ(c.Source("Verification OK"), "Weryfikacja OK");
    EXPECT_EQ(c.Find(""), nullptr);  // the header is no text
    EXPECT_EQ(c.Find("Weryfikacja"), nullptr);
  }
}

TEST(MoCatalogue, RefusesTranslationsWhoseConversionsDiffer) {
  MoCatalogue c;
  EXPECT_TRUE(c.Load(MakeMo({{"Błąd w 0x%06X", "Error at %s"},
                             {"%d z %d", "%2$d of %1$d"},
                             {"Adres %X, bajt %02X", "Address %04X, byte %X"},
                             {"100%% gotowe", "100%% done"}})));
  EXPECT_EQ(c.Find("Błąd w 0x%06X"), nullptr);  // %s would read an unsigned as a pointer
  EXPECT_EQ(c.Find("%d z %d"), nullptr);
  EXPECT_STREQ(c.Find("Adres %X, bajt %02X"), "Address %04X, byte %X");
  EXPECT_STREQ(c.Find("100%% gotowe"), "100%% done");
  EXPECT_EQ(c.Refused(), 2u);
  EXPECT_EQ(Conversions("%-6.2ld|%s|%%|%*d|%lu"), (std::vector<std::string>{"ld", "s", "*", "d", "lu"}));
}

TEST(MoCatalogue, DamagedFilesAreRefusedWithoutReadingOutside) {
  const std::vector<char> good = MakeMo({{"Tak", "Yes"}, {"Nie", "No"}});
  MoCatalogue c;
  // Every cut is refused: each string ends in the last bytes of the file.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(c.Load(std::vector<char>(good.begin(), good.begin() + cut)));
    EXPECT_EQ(c.Find("Tak"), nullptr);
  }
  auto damaged = [&](size_t at, uint32_t value) {
    std::vector<char> d = good;
    std::memcpy(&d[at], &value, 4);
    return d;
  };
  EXPECT_FALSE(c.Load(damaged(0, 0x12345678)));     // magic
  EXPECT_FALSE(c.Load(damaged(4, 0x00020000)));     // major revision 2
  EXPECT_FALSE(c.Load(damaged(8, 0x7fffffff)));     // count past the end
  EXPECT_FALSE(c.Load(damaged(12, 0xfffffff0)));    // table past the end
  EXPECT_FALSE(c.Load(damaged(28 + 8 + 4, 0xffffffff)));  // a string's offset
  EXPECT_FALSE(c.Load(damaged(28 + 8, 2)));         // a length that misses the NUL
  EXPECT_TRUE(c.Load(good));
  EXPECT_STREQ(c.Find("Nie"), "No");
}

TEST(Translation, LookupsFromManyThreadsWhileTheLanguageChanges) {
  // Whatever the catalogue holds, a lookup gives the text or its translation,
  // never a torn value, while another thread switches the language.
  const char* text = "Plik";
  std::atomic<bool> stop{false};
  std::thread switcher([&] {
    for (int i = 0; !stop; ++i) SetLanguage(i % 2 ? Language::English : Language::Polish);
  });
  std::vector<std::thread> readers;
  std::atomic<int> bad{0};
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        const char* r = T(text);
        if (std::strcmp(r, text) != 0 && std::strcmp(r, "File") != 0) ++bad;
        const char* e = E("answer every question yes");
        if (std::strcmp(e, "answer every question yes") != 0 && std::strcmp(e, "odpowiadaj tak na każde pytanie") != 0)
          ++bad;
      }
    });
  for (auto& r : readers) r.join();
  stop = true;
  switcher.join();
  SetLanguage(Language::Polish);
  EXPECT_EQ(bad, 0);
}

TEST(Translation, TheBuiltCataloguesTranslateBothWays) {
  ASSERT_FALSE(CatalogueFolder().empty()) << "no share/locale beside the test program";
  SetLanguage(Language::English);
  EXPECT_STREQ(T("Plik"), "File");
  EXPECT_STREQ(E("answer every question yes"), "answer every question yes");
  EXPECT_STREQ(T("Tekst, którego żaden katalog nie zna"), "Tekst, którego żaden katalog nie zna");
  // A caption put on screen in Polish, and one of the command line's texts shown in Polish.
  EXPECT_STREQ(Retranslate("Plik"), "File");
  EXPECT_STREQ(Retranslate("odpowiadaj tak na każde pytanie"), "answer every question yes");
  EXPECT_EQ(Retranslate("File"), nullptr);  // already English
  SetLanguage(Language::Polish);
  EXPECT_STREQ(T("Plik"), "Plik");
  EXPECT_STREQ(E("answer every question yes"), "odpowiadaj tak na każde pytanie");
  EXPECT_STREQ(Retranslate("File"), "Plik");
  EXPECT_STREQ(Retranslate("answer every question yes"), "odpowiadaj tak na każde pytanie");
  EXPECT_EQ(Retranslate("Plik"), nullptr);
}
