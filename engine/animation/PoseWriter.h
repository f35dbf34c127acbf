#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Property.h"
#include "engine/core/Ref.h"

namespace bl {

class Component;
class GameObject;

// Writes the poses of one or more clips into an object tree, blended by weight: numbers
// by their weighted mean, held (Constant) tracks and active flags by the heaviest clip.
// Tracks are bound to their components once and bound again if the target goes; a track
// whose object or property is missing is skipped (and logged once).
class PoseWriter {
 public:
  void Add(GameObject& root, const AnimationClip& clip, float time, float weight);
  // Writes what was added since the last Apply.
  void Apply();

 private:
  struct Binding {
    AnimationClip clip;  // keeps the track alive
    Ref<GameObject> go;
    Ref<Component> comp;
    PropertyValue::Kind kind = PropertyValue::Kind::Float;
    bool logged = false;
  };
  struct Slot {
    Ref<GameObject> go;
    Ref<Component> comp;
    const std::string* property = nullptr;
    PropertyValue::Kind kind = PropertyValue::Kind::Float;
    bool held = false;  // constant track or active flag
    glm::vec4 sum{0};
    float weight = 0;
    glm::vec4 best{0};
    float bestWeight = -1;
  };
  Binding* Bind(GameObject& root, const AnimationClip& clip, const ClipTrack& track);

  std::map<const ClipTrack*, Binding> bindings_;
  std::vector<Slot> slots_;
};

}  // namespace bl
