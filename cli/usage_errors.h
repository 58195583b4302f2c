// The parser's complaints in the user's language, naming the word it did not
// understand and the nearest word it knows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace tilvar::cli {

// The candidate nearest to word (case ignored), or "" when none is near
// enough to be what was meant.
std::string Closest(std::string_view word, const std::vector<std::string>& candidates);

// The line printed for a parse error; args: the words after the program name.
std::string UsageErrorText(const CLI::App& app, const CLI::Error& e, const std::vector<std::string>& args);

}  // namespace tilvar::cli
