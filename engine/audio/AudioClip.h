#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflector.h"

namespace bl {

// A sound by asset name, with its length in seconds. Lengths come from the clip table,
// content/audio/clips.json:
//   {"clips": [{"name": "horn", "length": 1.2}, ...]}
// (entries may carry more keys for whoever synthesizes the samples). The audio backend
// makes the samples from the name.
struct AudioClip {
  std::string name;
  float length = 0.f;

  bool empty() const { return name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;

  // The clip of that name from the current engine's clip table (or one defined in code).
  static std::optional<AudioClip> Find(std::string_view name);
  // Adds a clip for this process, ahead of the table (tools, tests).
  static void Define(std::string name, float length);
  // Forgets the parsed tables (content reloads).
  static void ClearCache();
};

// Content writes a clip as its name (null for none); an unknown name is a load error.
void ReadValue(const DataValue& v, AudioClip& out, ReadContext& ctx);

}  // namespace bl
