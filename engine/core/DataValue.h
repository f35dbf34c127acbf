#pragma once
#include <cstddef>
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

  // Declared here and defined where the type is complete: a vector of pairs holding the
  // type itself cannot be destroyed or copied inside its own definition (clang rejects it).
  DataValue();
  DataValue(const DataValue&);
  DataValue(DataValue&&) noexcept;
  DataValue& operator=(const DataValue&);
  DataValue& operator=(DataValue&&) noexcept;
  ~DataValue();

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

// How deep arrays and objects may nest in content. The deepest shipped file nests 20.
inline constexpr size_t kMaxDataDepth = 100;

// Parses JSON text; on failure returns false and fills `error` (line and column for a
// syntax error, the key path for a value beyond a limit). A key given twice in one object
// is an error, not a silent overwrite.
bool ParseData(std::string_view text, DataValue& out, std::string& error);

}  // namespace bl
