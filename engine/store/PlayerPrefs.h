#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KeyValueStore.h"

namespace bl {

// The current engine's progress store, as game code reads and writes it.
struct PlayerPrefs {
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static void SetInt(std::string_view key, int32_t value);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  // All of `changes` or none (see KeyValueStore::Commit); true when written.
  static bool Commit(const std::vector<KeyValueStore::Change>& changes);
};

}  // namespace bl
