#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/animation/AnimationClip.h"

namespace bl {

// Clips made in code for tests, where a content file would hide what the test is about.

// A clip of `length` seconds that moves nothing: what a state machine, an event or a wait
// plays for its time alone.
inline AnimationClip TimedClip(const std::string& name, float length, WrapMode wrap = WrapMode::Once) {
  auto data = std::make_shared<ClipData>();
  data->name = name;
  data->length = length;
  data->wrapMode = wrap;
  return AnimationClip(data);
}

// A clip of `length` seconds that moves its object's local position from `from` to `to`.
inline AnimationClip MoveClip(const std::string& name, float length, glm::vec3 from, glm::vec3 to) {
  auto data = std::make_shared<ClipData>();
  data->name = name;
  data->length = length;
  ClipTrack t;
  t.property = "localPosition";
  t.width = 3;
  t.keys = {{0.f, glm::vec4(from, 0)}, {length, glm::vec4(to, 0)}};
  data->tracks.push_back(t);
  return AnimationClip(data);
}

}  // namespace bl
