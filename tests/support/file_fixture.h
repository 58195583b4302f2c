// A session with a recording Ui and a scratch folder for file tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/selection.h"
#include "support/fixture.h"

namespace tilvar::test {

class FileFixture : public ::testing::Test, public SessionFixture {
 protected:
  std::filesystem::path dir;

  FileFixture() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("tilvar-files-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    ClearBuf(s, 1);
    ui.messages.clear();
  }
  ~FileFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  std::string Put(const std::string& name, const std::string& bytes) const {
    const std::string p = Path(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Files in the scratch folder, by name.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen());
    return out;
  }
  // Puts bytes into the buffer from address 0.
  void Fill(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) s.buf.Set(i, static_cast<uint8_t>(bytes[i]));
  }
  std::string BufferBytes(uint32_t from, uint32_t n) const {
    return std::string(reinterpret_cast<const char*>(s.buf.data()) + from, n);
  }
};

}  // namespace tilvar::test
