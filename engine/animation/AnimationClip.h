#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/OpArg.h"
#include "engine/core/Reflector.h"

namespace bl {

// What happens when a clip's time runs past its end (or, played backwards, its start).
enum class WrapMode {
  Once,          // stops at the end and keeps the last pose
  Loop,          // starts again
  PingPong,      // runs back and forth
  ClampForever,  // holds the last pose and keeps playing
};
BL_ENUM_NAMES(WrapMode, {"Once", WrapMode::Once}, {"Loop", WrapMode::Loop},
              {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever});

enum class KeyInterpolation {
  Linear,
  Constant,  // holds each key's value until the next key
  Smooth,    // a cubic through the keys (Catmull-Rom tangents)
};
BL_ENUM_NAMES(KeyInterpolation, {"Linear", KeyInterpolation::Linear},
              {"Constant", KeyInterpolation::Constant}, {"Smooth", KeyInterpolation::Smooth});

// The data of a clip. Tracks name an object by its path below the animated object ("" is
// the object itself) and a property of one of its components (the transform's
// "localPosition", "localEulerAngles", "localScale", or a widget's "fillAmount",
// "color"...), or the object's "active" flag.
struct ClipTrack {
  struct Key {
    float time = 0;
    glm::vec4 value{0};
  };
  std::string path;
  std::string component;  // optional: the type that holds the property
  std::string property;   // "active" switches the object on (values above 0.5) and off
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  int width = 1;  // numbers per key: 1 to 4
  std::vector<Key> keys;

  bool isActiveFlag() const { return property == "active"; }
  glm::vec4 Sample(float time) const;
};

// A call at a time of the clip, to an operation of a component on the animated object
// (or the object at `path` below it), as buttons call them.
struct ClipEvent {
  float time = 0;
  std::string path;
  std::string component;
  std::string op;
  OpArg arg;
};

struct ClipData {
  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // by time
};

// A clip by name, as fields of components hold them. Clips are content files,
// content/animations/<name>.json:
//
//   {"length": 2, "wrapMode": "Loop",
//    "tracks": [{"path": "Arm", "property": "localEulerAngles",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 90]}]},
//               {"path": "Lamp", "property": "active",
//                "keys": [{"time": 0, "value": false}, {"time": 1, "value": true}]}],
//    "events": [{"time": 1.5, "op": "ShowTimer"}, {"time": 2, "op": "SetLevel", "arg": 3}]}
//
// "name" defaults to the file name and "length" to the last key or event. Key values are
// numbers, [x, y], [x, y, z], colours ("#rrggbb" or [r, g, b, a]) or booleans. A scene
// that names a clip which does not exist or does not parse fails to load.
class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::shared_ptr<const ClipData> data) : data_(std::move(data)) {}

  explicit operator bool() const { return data_ != nullptr; }
  const std::string& name() const;
  float length() const { return data_ ? data_->length : 0.f; }
  WrapMode wrapMode() const { return data_ ? data_->wrapMode : WrapMode::Once; }
  const ClipData* data() const { return data_.get(); }
  friend bool operator==(const AnimationClip& a, const AnimationClip& b) {
    return a.data_ == b.data_;
  }

  // The clip of content/animations/<name>.json of the current engine's content, read
  // once and then shared. Empty (with `error` filled) when missing or malformed.
  static AnimationClip Load(std::string_view name, std::string* error = nullptr);
  // A clip from parsed data; `where` names it in error messages.
  static AnimationClip FromData(const DataValue& data, std::string name, const std::string& where,
                                std::string* error);
  // Forgets loaded clips (content reloads, tests).
  static void ClearCache();

 private:
  std::shared_ptr<const ClipData> data_;
};

// Content names a clip by its name, or null for none; an unknown clip is a load error.
void ReadValue(const DataValue& v, AnimationClip& out, ReadContext& ctx);

}  // namespace bl
