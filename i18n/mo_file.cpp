#include "i18n/mo_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tilvar {

namespace {

constexpr uint32_t kMagic = 0x950412deu;
constexpr uint32_t kMagicSwapped = 0xde120495u;

uint32_t Swap(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24); }

}  // namespace

std::vector<std::string> Conversions(std::string_view f) {
  std::vector<std::string> out;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    ++i;
    if (i < f.size() && f[i] == '%') continue;
    // Argument position (n$), flags, width, precision.
    std::string conversion;
    while (i < f.size() && std::strchr("0123456789$-+ #'.*", f[i])) {
      if (f[i] == '*') out.emplace_back("*");
      if (f[i] == '$') conversion += "$";
      ++i;
    }
    while (i < f.size() && std::strchr("hlLqjzt", f[i])) conversion += f[i++];
    if (i < f.size()) conversion += f[i];
    out.push_back(conversion);
  }
  return out;
}

bool MoCatalogue::Load(std::vector<char> data) {
  forward_.clear();
  reverse_.clear();
  refused_ = 0;
  data_ = std::move(data);
  const char* d = data_.data();
  const uint64_t size = data_.size();
  auto fail = [&] {
    forward_.clear();
    reverse_.clear();
    data_.clear();
    return false;
  };
  if (size < 28) return fail();
  bool swapped = false;
  auto word = [&](uint64_t at) {
    uint32_t v;
    std::memcpy(&v, d + at, 4);
    return swapped ? Swap(v) : v;
  };
  const uint32_t magic = word(0);
  if (magic == kMagicSwapped)
    swapped = true;
  else if (magic != kMagic)
    return fail();
  if ((word(4) >> 16) > 1) return fail();  // a major revision we do not know
  const uint64_t count = word(8), ids = word(12), strs = word(16);
  if (ids + count * 8 > size || strs + count * 8 > size) return fail();
  // The string a table entry at `at` describes: inside the file, NUL-terminated.
  auto text = [&](uint64_t at, const char*& s) {
    const uint64_t len = word(at), off = word(at + 4);
    if (off + len >= size || d[off + len] != '\0') return false;
    s = d + off;
    return true;
  };
  for (uint64_t i = 0; i < count; ++i) {
    const char* id;
    const char* str;
    if (!text(ids + i * 8, id) || !text(strs + i * 8, str)) return fail();
    const std::string_view source(id);  // a plural entry: its singular
    if (source.empty()) continue;       // the header
    if (source.find('\x04') != std::string_view::npos) continue;  // msgctxt: not used here
    if (Conversions(source) != Conversions(str)) {
      ++refused_;
      continue;
    }
    forward_.emplace(source, str);
    reverse_.emplace(std::string_view(str), id);
  }
  return true;
}

bool MoCatalogue::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  return Load(std::move(data));
}

const char* MoCatalogue::Find(std::string_view source) const {
  auto it = forward_.find(source);
  return it == forward_.end() ? nullptr : it->second;
}

const char* MoCatalogue::Source(std::string_view translation) const {
  auto it = reverse_.find(translation);
  return it == reverse_.end() ? nullptr : it->second;
}

}  // namespace tilvar
