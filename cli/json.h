// --json: the run's results as one JSON document on standard output.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tilvar::cli {

class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Object = std::vector<std::pair<std::string, JsonValue>>;  // keys in the order set

  JsonValue() = default;  // null
  JsonValue(bool b) : v_(b) {}
  JsonValue(int i) : v_(int64_t{i}) {}
  JsonValue(unsigned i) : v_(int64_t{i}) {}
  JsonValue(int64_t i) : v_(i) {}
  JsonValue(uint64_t i) : v_(static_cast<int64_t>(i)) {}
  JsonValue(double d) : v_(d) {}
  JsonValue(std::string s) : v_(std::move(s)) {}
  JsonValue(const char* s) : v_(std::string(s)) {}
  static JsonValue MakeObject() { return JsonValue(Object{}); }
  static JsonValue MakeArray() { return JsonValue(Array{}); }

  // An object's key, replacing an earlier value (a null value turns into an object).
  JsonValue& Set(const std::string& key, JsonValue value);
  // The value under key, created null when absent.
  JsonValue& operator[](const std::string& key);
  // An array's next element (a null value turns into an array).
  JsonValue& Push(JsonValue value);
  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  // An object's value under key, nullptr when absent.
  const JsonValue* Find(const std::string& key) const;
  // A string as it is, anything else as JSON.
  std::string Text() const;

  std::string Dump() const;

 private:
  explicit JsonValue(Object o) : v_(std::move(o)) {}
  explicit JsonValue(Array a) : v_(std::move(a)) {}
  void DumpTo(std::string& out, int indent) const;
  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> v_;
};

// The document of this run: the commands fill it, Run prints it with the exit code.
JsonValue& Summary();

// "0x1F" for the addresses and codes of the document.
std::string Hex(uint32_t value, int digits = 2);

}  // namespace tilvar::cli
