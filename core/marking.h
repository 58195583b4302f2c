// Finding a device by the name printed on the chip: "M27C512-12",
// "AT24C02", "24LC02", "2764A", "AM29F040B-90JC". Case, blanks and dashes do
// not count; maker prefixes, technology letters (24LC/24AA for 24C) and
// speed, package or revision suffixes are recognised.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tilvar {

class Catalogue;

// The part names a menu caption stands for: "27C010/1000/1001" gives
// 27C010, 27C1000 and 27C1001; "AT89C51       (4KB)" gives AT89C51;
// "MX29F001 - B" gives MX29F001B; "25x010" keeps its x, which stands for any
// letters. Upper case, without blanks or dashes.
std::vector<std::string> PartNames(std::string_view caption);

struct MarkingMatch {
  int index;   // the leaf
  // 0 the very name; 10 the name without maker prefix or technology
  // letters; 20 and up the name plus a suffix, the longer the further. One
  // more where the maker prefix differs.
  int rank;
};

// The leaves a marking may mean, best first; the first rank present is the
// answer (one leaf: found; several: the user chooses). A leaf that selects
// nothing is found too (one more in rank), so the user hears why it cannot run.
std::vector<MarkingMatch> FindByMarking(const Catalogue& c, std::string_view marking);

// When nothing matches: the leaves whose part names are nearest the marking's
// part number by spelling, nearest first, at most `most`.
std::vector<int> NearestByName(const Catalogue& c, std::string_view marking, size_t most);

// Edit distance (insertions, deletions, substitutions), case ignored.
size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace tilvar
