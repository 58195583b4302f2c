#include "cli/usage_errors.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/marking.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar::cli {

namespace {

char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Words users of other programmers type for our commands.
struct Alias {
  const char* word;
  const char* command;
};
constexpr Alias kAliases[] = {{"write", "program"}, {"burn", "program"}, {"flash", "program"},
                              {"dump", "read"},     {"list", "devices"}, {"info", "id"},
                              {"signature", "id"},  {"compare", "verify"}};

// What the parser was given, walked as it walks it: the first option or
// command word it does not know.
struct Unknown {
  std::string word;
  bool option = false;
  const CLI::App* where = nullptr;  // the command whose options were looked in
};

const CLI::Option* OptionNamed(const CLI::App& app, const std::string& name) {
  return app.get_option_no_throw(name);
}

Unknown FindUnknown(const CLI::App& app, const std::vector<std::string>& args) {
  const CLI::App* current = &app;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& w = args[i];
    if (w == "--") break;
    if (w.size() > 1 && w[0] == '-') {
      const size_t eq = w.find('=');
      const std::string name = w.substr(0, eq);
      const CLI::Option* o = OptionNamed(*current, name);
      if (!o && current != &app) o = OptionNamed(app, name);
      if (!o && w[1] != '-') {
        // Short flags run together (-yq).
        bool all = true;
        for (size_t k = 1; k < w.size() && all; ++k) {
          const CLI::Option* f = OptionNamed(app, std::string("-") + w[k]);
          all = f && f->get_items_expected_max() == 0;
        }
        if (all) continue;
      }
      if (!o) return {w, true, current};
      if (o->get_items_expected_max() > 0 && eq == std::string::npos) ++i;
      continue;
    }
    if (current != &app) continue;  // a command's arguments: the parser counts them
    const CLI::App* sub = nullptr;
    for (const CLI::App* s : app.get_subcommands({}))
      if (s->get_name() == w) sub = s;
    if (!sub) return {w, false, current};
    current = sub;
  }
  return {};
}

std::vector<std::string> LongOptions(const CLI::App& app, const CLI::App* also) {
  std::vector<std::string> names;
  for (const CLI::App* a : {&app, also}) {
    if (!a) continue;
    for (const CLI::Option* o : a->get_options())
      for (const std::string& n : o->get_lnames()) names.push_back("--" + n);
  }
  return names;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
  return text;
}

// The part of CLI11's text before the first occurrence of sep.
std::string Before(const std::string& text, const char* sep) { return text.substr(0, text.find(sep)); }
std::string After(const std::string& text, const char* sep) {
  const size_t at = text.find(sep);
  return at == std::string::npos ? std::string() : text.substr(at + std::strlen(sep));
}

}  // namespace

std::string Closest(std::string_view word, const std::vector<std::string>& candidates) {
  std::string bare(word);
  std::transform(bare.begin(), bare.end(), bare.begin(), Fold);
  for (const Alias& a : kAliases)
    if (bare == a.word && std::find(candidates.begin(), candidates.end(), a.command) != candidates.end()) return a.command;
  std::string best;
  size_t bestDistance = std::string::npos;
  for (const std::string& c : candidates) {
    const size_t d = EditDistance(word, c);
    if (d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  // Near enough: a slip of a third of the word at most (two letters in short ones).
  return bestDistance <= std::max<size_t>(2, word.size() / 3) ? best : std::string();
}

std::string UsageErrorText(const CLI::App& app, const CLI::Error& e, const std::vector<std::string>& args) {
  const std::string what = e.what();
  const Unknown u = FindUnknown(app, args);
  if (!u.word.empty() && u.option) {
    const std::string name = Before(u.word, "=");
    const std::string near = Closest(name, LongOptions(app, u.where == &app ? nullptr : u.where));
    return near.empty() ? Format(E("unknown option %s (tilvar-cli --help lists them)"), name.c_str())
                        : Format(E("unknown option %s; did you mean %s?"), name.c_str(), near.c_str());
  }
  std::vector<std::string> commands;
  for (const CLI::App* s : app.get_subcommands({})) commands.push_back(s->get_name());
  if (!u.word.empty()) {
    const std::string near = Closest(u.word, commands);
    return near.empty() ? Format(E("unknown command \"%s\"; the commands are: %s"), u.word.c_str(), Joined(commands).c_str())
                        : Format(E("unknown command \"%s\"; did you mean \"%s\"?"), u.word.c_str(), near.c_str());
  }
  // The kind by class: CLI11 names an error after the command it arose in.
  const auto is = [&e](auto* kind) { return dynamic_cast<decltype(kind)>(&e) != nullptr; };
  const bool required = is(static_cast<const CLI::RequiredError*>(nullptr));
  if (required && what.find("subcommand") != std::string::npos)
    return Format(E("a command is required: %s"), Joined(commands).c_str());
  if (required && what.find(" is required") != std::string::npos)
    return Format(E("%s is required"), Before(what, " is required").c_str());
  if (is(static_cast<const CLI::ArgumentMismatch*>(nullptr)) && what.find(" missing") != std::string::npos)
    return Format(E("%s needs a value"), Before(what, ":").c_str());
  if (is(static_cast<const CLI::ExtrasError*>(nullptr)))
    return Format(E("unexpected arguments: %s"), After(what, ": ").c_str());
  if (is(static_cast<const CLI::ValidationError*>(nullptr)) && what.find(" not in {") != std::string::npos) {
    // "--lang: de not in {pl,en}"
    const std::string rest = After(what, ": ");
    std::string allowed = After(rest, "{");
    if (!allowed.empty()) allowed.pop_back();
    std::replace(allowed.begin(), allowed.end(), ',', ' ');
    return Format(E("%s: \"%s\" is not one of: %s"), Before(what, ":").c_str(), Before(rest, " not in").c_str(),
                  allowed.c_str());
  }
  return what;
}

}  // namespace tilvar::cli
