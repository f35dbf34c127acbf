#include "engine/core/DataValue.h"

#include <nlohmann/json.hpp>

namespace bl {
namespace {
// ordered_json keeps the file's key order: child and field order matter to content.
using Json = nlohmann::ordered_json;

void Convert(const Json& j, DataValue& out) {
  using T = Json::value_t;
  switch (j.type()) {
    case T::null:
    case T::discarded:
      out.kind = DataValue::Kind::Null;
      break;
    case T::boolean:
      out.kind = DataValue::Kind::Bool;
      out.b = j.get<bool>();
      break;
    case T::number_integer:
      out.kind = DataValue::Kind::Int;
      out.i = j.get<int64_t>();
      break;
    case T::number_unsigned:
      out.kind = DataValue::Kind::Int;
      out.i = static_cast<int64_t>(j.get<uint64_t>());
      break;
    case T::number_float:
      out.kind = DataValue::Kind::Float;
      out.f = j.get<double>();
      break;
    case T::string:
      out.kind = DataValue::Kind::String;
      out.s = j.get<std::string>();
      break;
    case T::array:
    case T::binary:
      out.kind = DataValue::Kind::Array;
      out.items.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) Convert(j[i], out.items[i]);
      break;
    case T::object:
      out.kind = DataValue::Kind::Object;
      out.fields.reserve(j.size());
      for (auto it = j.begin(); it != j.end(); ++it) {
        out.fields.emplace_back(it.key(), DataValue{});
        Convert(it.value(), out.fields.back().second);
      }
      break;
  }
}
}  // namespace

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
  try {
    Json j = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    out = DataValue{};
    Convert(j, out);
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace bl
