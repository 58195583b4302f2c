// A compiled gettext catalogue (.mo) held in memory: source text ->
// translation and back. Read once, then only looked up (safe from any thread).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tilvar {

class MoCatalogue {
 public:
  MoCatalogue() = default;
  MoCatalogue(const MoCatalogue&) = delete;  // the maps point into data_
  MoCatalogue& operator=(const MoCatalogue&) = delete;

  // False when the data is not a whole .mo file (the catalogue is then
  // empty). Every offset is checked against the size, so a damaged file
  // cannot make us read outside it. The header and entries with a context
  // are left out, and so is a translation whose printf conversions differ
  // from its source text's: formatting it would read the wrong arguments.
  bool Load(std::vector<char> data);
  bool LoadFile(const std::string& path);

  // The translation, or nullptr.
  const char* Find(std::string_view source) const;
  // The source text of a translation, or nullptr.
  const char* Source(std::string_view translation) const;
  size_t Size() const { return forward_.size(); }
  // How many translations were refused for their conversions.
  size_t Refused() const { return refused_; }

 private:
  std::vector<char> data_;  // every key and value points into it
  std::unordered_map<std::string_view, const char*> forward_;
  std::unordered_map<std::string_view, const char*> reverse_;
  size_t refused_ = 0;
};

// The printf conversions of a text in order, each as its length modifier and
// conversion letter ("%-6.2ld%s%%" -> "ld", "s"; a '*' width counts as "*").
// Flags, widths and precisions may differ between languages; these may not.
std::vector<std::string> Conversions(std::string_view format);

}  // namespace tilvar
