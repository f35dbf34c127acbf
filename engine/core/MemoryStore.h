#pragma once
#include <map>
#include <variant>

#include "engine/core/KeyValueStore.h"

namespace bl {

// In-memory store: the default of a headless engine and of tests.
class MemoryStore final : public KeyValueStore {
 public:
  std::optional<int32_t> FindInt(std::string_view key) const override;
  std::optional<std::string> FindString(std::string_view key) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  std::vector<Entry> All() const override;
  bool Commit(std::span<const Change> changes) override;

 private:
  std::map<std::string, Entry::Value, std::less<>> values_;
};

}  // namespace bl
