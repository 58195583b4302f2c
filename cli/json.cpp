#include "cli/json.h"

#include <cstdio>

namespace tilvar::cli {

namespace {

void Quote(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", c);
          out += u;
        } else {
          out += static_cast<char>(c);  // UTF-8 passes as it is
        }
    }
  }
  out += '"';
}

// An array's or object's items, one a line, each written by item(k).
template <class Item>
void List(std::string& out, int indent, const char* brackets, size_t count, Item item) {
  out += brackets[0];
  if (count == 0) {
    out += brackets[1];
    return;
  }
  out += '\n';
  for (size_t k = 0; k < count; ++k) {
    out.append(static_cast<size_t>(indent + 2), ' ');
    item(k);
    out += k + 1 < count ? ",\n" : "\n";
  }
  out.append(static_cast<size_t>(indent), ' ');
  out += brackets[1];
}

}  // namespace

JsonValue& JsonValue::Set(const std::string& key, JsonValue value) {
  (*this)[key] = std::move(value);
  return *this;
}

JsonValue& JsonValue::operator[](const std::string& key) {
  if (IsNull()) v_ = Object{};
  Object& o = std::get<Object>(v_);
  for (auto& [k, v] : o)
    if (k == key) return v;
  o.emplace_back(key, JsonValue());
  return o.back().second;
}

JsonValue& JsonValue::Push(JsonValue value) {
  if (IsNull()) v_ = Array{};
  Array& a = std::get<Array>(v_);
  a.push_back(std::move(value));
  return a.back();
}

const JsonValue* JsonValue::Find(const std::string& key) const {
  if (const Object* o = std::get_if<Object>(&v_))
    for (const auto& [k, v] : *o)
      if (k == key) return &v;
  return nullptr;
}

std::string JsonValue::Text() const {
  if (const std::string* s = std::get_if<std::string>(&v_)) return *s;
  std::string out;
  DumpTo(out, 0);
  return out;
}

std::string JsonValue::Dump() const {
  std::string out;
  DumpTo(out, 0);
  return out + "\n";
}

void JsonValue::DumpTo(std::string& out, int indent) const {
  if (std::holds_alternative<std::monostate>(v_)) {
    out += "null";
  } else if (const bool* b = std::get_if<bool>(&v_)) {
    out += *b ? "true" : "false";
  } else if (const int64_t* i = std::get_if<int64_t>(&v_)) {
    out += std::to_string(*i);
  } else if (const double* d = std::get_if<double>(&v_)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", *d);
    out += text;
  } else if (const std::string* s = std::get_if<std::string>(&v_)) {
    Quote(out, *s);
  } else if (const Array* a = std::get_if<Array>(&v_)) {
    List(out, indent, "[]", a->size(), [&](size_t k) { (*a)[k].DumpTo(out, indent + 2); });
  } else if (const Object* o = std::get_if<Object>(&v_)) {
    List(out, indent, "{}", o->size(), [&](size_t k) {
      Quote(out, (*o)[k].first);
      out += ": ";
      (*o)[k].second.DumpTo(out, indent + 2);
    });
  }
}

JsonValue& Summary() {
  static JsonValue document = JsonValue::MakeObject();
  return document;
}

std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%.*X", digits, value);
  return text;
}

}  // namespace tilvar::cli
