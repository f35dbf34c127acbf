#include "engine/core/DataValue.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace bl {
namespace {
using Json = nlohmann::json;

// Builds DataValues straight from the parser's events: no recursion (a file nested tens of
// thousands deep must not reach the stack), a bounded depth, and the faults that a JSON
// library lets through by design (a repeated key, an integer beyond 64 bits) made errors.
class Builder final : public nlohmann::json_sax<Json> {
 public:
  explicit Builder(DataValue& root) : root_(root) {}

  bool null() override { return Put(DataValue{}); }
  bool boolean(bool v) override {
    DataValue d;
    d.kind = DataValue::Kind::Bool;
    d.b = v;
    return Put(std::move(d));
  }
  bool number_integer(number_integer_t v) override {
    DataValue d;
    d.kind = DataValue::Kind::Int;
    d.i = v;
    return Put(std::move(d));
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max())) {
      return Error(fmt::format("the integer {} is out of range (limit {})", v,
                               std::numeric_limits<int64_t>::max()));
    }
    return number_integer(static_cast<int64_t>(v));
  }
  bool number_float(number_float_t v, const string_t& text) override {
    if (!std::isfinite(v)) return Error(fmt::format("the number {} is out of range", text));
    DataValue d;
    d.kind = DataValue::Kind::Float;
    d.f = v;
    return Put(std::move(d));
  }
  bool string(string_t& v) override {
    DataValue d;
    d.kind = DataValue::Kind::String;
    d.s = std::move(v);
    return Put(std::move(d));
  }
  bool binary(binary_t&) override { return Error("binary values are not JSON"); }
  bool start_object(std::size_t) override { return Open(DataValue::Kind::Object); }
  bool key(string_t& k) override {
    DataValue& obj = *stack_.back();
    for (auto& [existing, v] : obj.fields) {
      if (existing == k) return Error(fmt::format("the key \"{}\" is given twice", k), true);
    }
    obj.fields.emplace_back(std::move(k), DataValue{});
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return Open(DataValue::Kind::Array); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error_ = ex.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // Where the parser is, as keys and indices from the top ("objects[3].children[0]").
  std::string Path(bool atKey = false) const {
    std::string p;
    for (const DataValue* v : stack_) {
      // At a key the object's last member is the one before it, not where the parser is.
      if (atKey && v == stack_.back()) break;
      if (v->kind == DataValue::Kind::Object && !v->fields.empty()) {
        if (!p.empty()) p += '.';
        p += v->fields.back().first;
      } else if (v->kind == DataValue::Kind::Array && !v->items.empty()) {
        p += fmt::format("[{}]", v->items.size() - 1);
      }
    }
    return p;
  }
  bool Error(std::string what, bool atKey = false) {
    std::string where = Path(atKey);
    error_ = where.empty() ? std::move(what) : fmt::format("at {}: {}", where, what);
    return false;
  }
  // The slot the next value goes into.
  DataValue* Slot() {
    if (stack_.empty()) return started_ ? nullptr : (started_ = true, &root_);
    DataValue& top = *stack_.back();
    if (top.kind == DataValue::Kind::Array) return &top.items.emplace_back();
    return &top.fields.back().second;  // the parser gives a key before each member
  }
  bool Put(DataValue v) {
    DataValue* slot = Slot();
    if (!slot) return Error("more than one value");
    *slot = std::move(v);
    return true;
  }
  bool Open(DataValue::Kind kind) {
    if (stack_.size() >= kMaxDataDepth) {
      return Error(fmt::format("arrays and objects nest deeper than {}", kMaxDataDepth));
    }
    DataValue* slot = Slot();
    if (!slot) return Error("more than one value");
    *slot = DataValue{};
    slot->kind = kind;
    stack_.push_back(slot);
    return true;
  }

  DataValue& root_;
  std::vector<DataValue*> stack_;
  bool started_ = false;
  std::string error_;
};
}  // namespace

DataValue::DataValue() = default;
DataValue::DataValue(const DataValue&) = default;
DataValue::DataValue(DataValue&&) noexcept = default;
DataValue& DataValue::operator=(const DataValue&) = default;
DataValue& DataValue::operator=(DataValue&&) noexcept = default;
DataValue::~DataValue() = default;

const char* DataValue::KindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Int: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "?";
}

bool ParseData(std::string_view text, DataValue& out, std::string& error) {
  DataValue parsed;
  Builder b(parsed);
  bool ok = false;
  try {
    // Comments are allowed: level files are written by hand.
    ok = Json::sax_parse(text.begin(), text.end(), &b, Json::input_format_t::json, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
  if (!ok) {
    error = b.error().empty() ? "malformed JSON" : b.error();
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace bl
