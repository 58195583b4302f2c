#include "core/marking.h"

#include <algorithm>
#include <cctype>

#include "core/catalogue.h"

namespace tilvar {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return c >= 'A' && c <= 'Z'; }

std::string Squeeze(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '-' || c == '_' || c == '.' || c == '\t') continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Annotations beside the name in a caption: "DIP28", "2KB", "21V", "Vpp=".
bool Annotation(const std::string& t) {
  if (t.empty() || t.find('=') != std::string::npos) return true;
  if (t.rfind("DIP", 0) == 0 || t.rfind("TSOP", 0) == 0 || t.rfind("PSOP", 0) == 0) return true;
  size_t i = 0;
  while (i < t.size() && Digit(t[i])) ++i;
  const std::string tail = t.substr(i);
  return i > 0 && (tail == "KB" || tail == "V" || tail == "MB");
}

// "27C010" + "1000" -> "27C1000"; "12C508" + "A" -> "12C508A";
// "W29EE512" + "C512" -> "W29C512"; "39SF" + "49F512" -> "49F512".
std::string Alternative(const std::string& first, const std::string& alt) {
  if (alt.empty()) return first;
  std::string stem = first;
  if (std::all_of(alt.begin(), alt.end(), Letter) && !stem.empty() && Digit(stem.back())) return stem + alt;
  while (!stem.empty() && Digit(stem.back())) stem.pop_back();
  if (Digit(alt.front())) {
    if (stem.size() < first.size()) return stem + alt;  // replaces the number
    return alt;                                         // a name of its own
  }
  while (!stem.empty() && Letter(stem.back())) stem.pop_back();
  return stem + alt;
}

// The maker prefixes markings carry, longest first.
constexpr const char* kPrefixes[] = {"PIC", "MBM", "TMS", "SST", "CAT", "AT", "AM", "MX", "HN", "HM", "ST", "HY",
                                     "KM", "UM", "CY", "LH", "IS", "M", "W", "D", "P", "I", "N"};

// The name without a maker prefix (only where a digit follows it).
std::string Unprefixed(const std::string& name) {
  for (const char* p : kPrefixes) {
    const std::string prefix = p;
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 && Digit(name[prefix.size()]))
      return name.substr(prefix.size());
  }
  return name;
}

// 24LC02, 24AA02, 24FC02 are 24C02 parts; 93LC46 likewise 93C46.
std::string PlainTechnology(const std::string& name) {
  size_t i = 0;
  while (i < name.size() && Digit(name[i])) ++i;
  if (i == 0 || i + 2 >= name.size()) return name;
  for (const char* t : {"LC", "AA", "FC", "HC"}) {
    if (name.compare(i, 2, t) == 0 && Digit(name[i + 2])) return name.substr(0, i) + "C" + name.substr(i + 2);
  }
  return name;
}

// An x after a digit stands for any letters ("25x010", "i87x51").
bool Wildcard(const std::string& pattern) {
  for (size_t i = 1; i < pattern.size(); ++i)
    if (pattern[i] == 'X' && Digit(pattern[i - 1])) return true;
  return false;
}

// name matches pattern, where an x in the pattern stands for any letters.
bool Matches(const std::string& pattern, const std::string& name) {
  const size_t x = pattern.find('X');
  if (x == std::string::npos || x == 0 || !Digit(pattern[x - 1])) return pattern == name;
  const std::string head = pattern.substr(0, x), tail = pattern.substr(x + 1);
  if (name.size() < head.size() + tail.size()) return false;
  if (name.compare(0, head.size(), head) != 0 || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  return std::all_of(name.begin() + static_cast<long>(head.size()), name.end() - static_cast<long>(tail.size()), Letter);
}

// A speed, package or revision suffix: letters, possibly followed by more
// (A, B, PC, H, BX); a digit only after a name that ends in a letter
// ("82802AC" + "8"), never right after the part number.
bool SuffixLike(const std::string& rest, const std::string& name) {
  return !rest.empty() && (Letter(rest.front()) || (!name.empty() && Letter(name.back())));
}

// Microwire EEPROMs name their organisation in the last letter: 93LC46A is
// 8-bit, 93LC46B 16-bit (93LC46C either, by its ORG pin). 0 for other parts.
int OrganisationOf(const std::string& core) {
  if (core.size() != 6 || core.compare(0, 3, "93C") != 0 || !Digit(core[3]) || !Digit(core[4])) return 0;
  return core[5] == 'A' ? 8 : core[5] == 'B' ? 16 : 0;
}

// The organisation a leaf's caption or group gives ("93C46 (8bit)", "16 BIT/..."); 0 when none.
int LeafOrganisation(const Catalogue& c, int index) {
  const std::string path = Squeeze(c.Path(index));
  if (path.find("16BIT") != std::string::npos) return 16;
  if (path.find("8BIT") != std::string::npos) return 8;
  return 0;
}

constexpr int kNoMatch = 1 << 30;

}  // namespace

std::vector<std::string> PartNames(std::string_view caption) {
  // Parenthesised notes go; the rest splits at blanks.
  std::string text;
  int depth = 0;
  for (char c : caption) {
    if (c == '(') ++depth;
    if (depth == 0) text += c;
    if (c == ')' && depth > 0) --depth;
  }
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string t = tokens[i];
    if (t == "-" && !names.empty() && i + 1 < tokens.size()) {
      names.back() += tokens[++i];  // "MX29F001 - B"
      continue;
    }
    if (!names.empty() && t.size() <= 2 && std::all_of(t.begin(), t.end(), Letter)) {
      names.back() += t;  // "29F002 NT"
      continue;
    }
    if (Annotation(t) || std::none_of(t.begin(), t.end(), Digit)) continue;
    // "27C010/1000/1001", "39SF/49F512", "12C508/A"
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = t.find('/', start)) != std::string::npos; start = slash + 1)
      parts.push_back(t.substr(start, slash - start));
    parts.push_back(t.substr(start));
    std::string first = Squeeze(parts[0]);
    const bool numbered = !first.empty() && Digit(first.back());
    if (parts.size() > 1 && !numbered) {
      // A name that ends in letters shares the number of the last one.
      std::string number;
      for (size_t k = parts.back().size(); k > 0 && Digit(parts.back()[k - 1]); --k) number.insert(0, 1, parts.back()[k - 1]);
      first += number;
    }
    names.push_back(first);
    for (size_t k = 1; k < parts.size(); ++k) {
      const std::string alt = Squeeze(parts[k]);
      // After a name without its own number, a name starting with a digit
      // stands alone ("39SF/49F512").
      names.push_back(!numbered && !alt.empty() && Digit(alt.front()) ? alt : Alternative(first, alt));
    }
  }
  for (auto& n : names) n = Squeeze(n);
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  return names;
}

std::vector<MarkingMatch> FindByMarking(const Catalogue& c, std::string_view marking) {
  const std::string whole = Squeeze(marking);
  // The part number before the first dash or slash: what follows is speed,
  // temperature and package.
  const std::string main = Squeeze(marking.substr(0, std::min(marking.find_first_of("-/"), marking.size())));
  if (whole.empty()) return {};
  const std::string unprefixed = Unprefixed(main);
  const std::string maker = main.substr(0, main.size() - unprefixed.size());
  std::string core = PlainTechnology(unprefixed);
  // An organisation letter picks the leaves of that organisation only, and
  // is no revision letter: 93LC46B is the 16-bit 93C46.
  const int organisation = OrganisationOf(core);
  if (organisation) core.pop_back();
  std::vector<MarkingMatch> out;
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    if (!e.IsLeaf() || e.caption.empty() || e.caption == "-") continue;
    if (organisation && LeafOrganisation(c, static_cast<int>(i)) != organisation) continue;
    int best = kNoMatch;
    for (std::string name : PartNames(e.caption)) {
      if (organisation && OrganisationOf(PlainTechnology(Unprefixed(name)))) name.pop_back();
      if (Matches(name, whole) || Matches(name, main)) {
        best = 0;
        break;
      }
      const std::string leafUnprefixed = Unprefixed(name);
      // "W27x512" is Winbond's alone: without the W its x would take any 27C512.
      if (leafUnprefixed != name && Wildcard(name)) continue;
      const std::string leafCore = PlainTechnology(leafUnprefixed);
      // A part of the marking's maker, or of no named maker, before one that
      // names another maker: AM29F040B is the 29F040, not ST's M29F040B.
      const std::string leafMaker = name.substr(0, name.size() - leafUnprefixed.size());
      const int otherMaker = leafMaker == maker ? 0 : !maker.empty() && !leafMaker.empty() ? 40 : 1;
      if (Matches(leafCore, core)) {
        best = std::min(best, 10 + otherMaker);
        continue;
      }
      // The part number, then a suffix: "2764A", "29F040B", "MX29F040PC".
      for (size_t n = core.size(); n > 0; --n) {
        if (!SuffixLike(core.substr(n), core.substr(0, n))) continue;
        if (Matches(leafCore, core.substr(0, n))) {
          best = std::min(best, 20 + 2 * static_cast<int>(core.size() - n) + otherMaker);
          break;
        }
      }
    }
    if (best != kNoMatch) out.push_back({static_cast<int>(i), best + (e.Inert() ? 1 : 0)});
  }
  std::stable_sort(out.begin(), out.end(), [](const MarkingMatch& a, const MarkingMatch& b) { return a.rank < b.rank; });
  return out;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  const auto fold = [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); };
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<int> NearestByName(const Catalogue& c, std::string_view marking, size_t most) {
  const std::string main = Squeeze(marking.substr(0, std::min(marking.find_first_of("-/"), marking.size())));
  const std::string core = PlainTechnology(Unprefixed(main));
  if (core.empty()) return {};
  std::vector<std::pair<size_t, int>> near;
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    if (!e.IsLeaf() || e.Inert()) continue;
    size_t best = std::string::npos;
    for (const std::string& name : PartNames(e.caption))
      best = std::min({best, EditDistance(main, name), EditDistance(core, PlainTechnology(Unprefixed(name)))});
    // A slip of a third of the part number at most.
    if (best <= std::max<size_t>(2, core.size() / 3)) near.emplace_back(best, static_cast<int>(i));
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> out;
  for (size_t k = 0; k < near.size() && k < most; ++k) out.push_back(near[k].second);
  return out;
}

}  // namespace tilvar
