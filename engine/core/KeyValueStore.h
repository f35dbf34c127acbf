#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bl {

// The progress store: string keys holding a 32-bit integer or a string. An absent key
// reads 0 or "" (or the default the reader passes). Each write is persisted by the store
// itself; nothing ever needs a flush.
class KeyValueStore {
 public:
  struct Entry {
    std::string key;
    bool isString = false;
    int32_t intValue = 0;
    std::string stringValue;

    using Value = std::variant<int32_t, std::string>;
    static Entry Of(std::string key, const Value& v) {
      Entry e;
      e.key = std::move(key);
      if (auto* i = std::get_if<int32_t>(&v)) {
        e.intValue = *i;
      } else {
        e.isString = true;
        e.stringValue = std::get<std::string>(v);
      }
      return e;
    }
  };

  // One write of a transaction.
  struct Change {
    std::string key;
    Entry::Value value;
    static Change Int(std::string_view key, int32_t v) { return {std::string(key), v}; }
  };

  virtual ~KeyValueStore() = default;
  virtual std::optional<int32_t> FindInt(std::string_view key) const = 0;
  virtual std::optional<std::string> FindString(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::vector<Entry> All() const = 0;
  // Writes every change or, if any cannot be written, none of them: values that belong
  // together (a level's progress and its coins) never reach the disk one without the
  // other. True when all were written.
  virtual bool Commit(std::span<const Change> changes) = 0;

  int32_t GetInt(std::string_view key, int32_t def = 0) const {
    return FindInt(key).value_or(def);
  }
  std::string GetString(std::string_view key, std::string_view def = "") const {
    auto v = FindString(key);
    return v ? *v : std::string(def);
  }
  bool HasKey(std::string_view key) const { return FindInt(key) || FindString(key); }
};

}  // namespace bl
