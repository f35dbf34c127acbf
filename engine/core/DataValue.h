#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bl {

// A parsed content value (JSON underneath), kept free of the JSON library so that
// component headers stay light.
struct DataValue {
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool b = false;
  int64_t i = 0;
  double f = 0;
  std::string s;
  std::vector<DataValue> items;                           // Array
  std::vector<std::pair<std::string, DataValue>> fields;  // Object, in file order

  bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
  double number() const { return kind == Kind::Int ? static_cast<double>(i) : f; }
  const DataValue* find(std::string_view key) const {
    for (auto& [k, v] : fields) {
      if (k == key) return &v;
    }
    return nullptr;
  }
  DataValue* find(std::string_view key) {
    for (auto& [k, v] : fields) {
      if (k == key) return &v;
    }
    return nullptr;
  }
  static const char* KindName(Kind k);
};

// Parses JSON text; on failure returns false and fills `error` with line and column.
bool ParseData(std::string_view text, DataValue& out, std::string& error);

}  // namespace bl
