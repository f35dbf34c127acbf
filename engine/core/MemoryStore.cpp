/*
 * Keeps key-value pairs in a sorted map, each value holding its own type. Setters and Commit
 * overwrite whatever a key held, while finders answer only for the type asked.
 */
#include "engine/core/MemoryStore.h"

namespace bl {

std::optional<int32_t> MemoryStore::FindInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // A key that holds a string reads as absent here; nothing is converted.
  if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
  return std::nullopt;
}

std::optional<std::string> MemoryStore::FindString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryStore::Commit(std::span<const Change> changes) {
  // Changes apply in order, so the last one for a repeated key wins.
  for (const Change& c : changes) values_.insert_or_assign(c.key, c.value);
  return true;
}

std::vector<KeyValueStore::Entry> MemoryStore::All() const {
  std::vector<Entry> out;
  // Entries come out sorted by key.
  for (auto& [k, v] : values_) {
    out.push_back(Entry::Of(k, v));
  }
  return out;
}

}  // namespace bl
