#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Property.h"
#include "engine/core/Ref.h"
#include "packages/tween/TweenCore.h"

namespace bl {

class Text;

// The writers behind both tween styles. Each holds weak handles only, so a tween never
// reaches an object that has gone.

// `value` in the shape of `want` (a number fills every axis, three colour channels get
// an opaque alpha).
PropertyValue CoerceProperty(const PropertyValue& value, PropertyValue::Kind want);

// The first component of `go` with the property (its transform included); null if none.
Component* FindPropertyOwner(GameObject& go, std::string_view property,
                             std::string_view componentType = {});

// Interpolates a named property from its start to an end value. Only the channels in
// `mask` move; the others keep whatever they hold when each value is written.
class PropertyWriter : public TweenWriter {
 public:
  enum class Mode { To, By, FromTo };
  PropertyWriter(Component* owner, std::string property, PropertyValue end, Mode mode,
                 glm::bvec4 mask = glm::bvec4(true));
  // FromTo: the start is given rather than read.
  void SetStart(const PropertyValue& start) { start_ = start; }
  // Swaps start and end after capture (a tween that plays from its end value).
  void Reverse() { reversed_ = true; }

  GameObject* target() const override;
  bool Capture() override;
  void Write(float factor, float raw) override;

 private:
  Ref<Component> owner_;
  std::string property_;
  PropertyValue start_, end_;
  Mode mode_;
  glm::bvec4 mask_;
  bool reversed_ = false;
};

// Several writers moving together (a colour tween over an object and its children).
class GroupWriter : public TweenWriter {
 public:
  GroupWriter(GameObject* go, std::vector<std::unique_ptr<TweenWriter>> parts);
  GameObject* target() const override { return go_.get(); }
  bool Capture() override;
  void Write(float factor, float raw) override;

 private:
  Ref<GameObject> go_;
  std::vector<std::unique_ptr<TweenWriter>> parts_;
};

// Turns an object: to a rotation along the shortest arc, or by Euler degrees.
class RotationWriter : public TweenWriter {
 public:
  enum class Mode { To, By };
  RotationWriter(GameObject* go, glm::vec3 degrees, Mode mode, bool local);
  void Reverse() { reversed_ = true; }
  GameObject* target() const override { return go_.get(); }
  bool Capture() override;
  void Write(float factor, float raw) override;

 private:
  Ref<GameObject> go_;
  glm::vec3 degrees_;
  Mode mode_;
  bool local_;
  bool reversed_ = false;
  glm::quat start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
};

// What a punch or a shake moves.
enum class MotionChannel { Position, Rotation, Scale };

// A decaying swing by `amount` that comes back to where it began.
class PunchWriter : public TweenWriter {
 public:
  PunchWriter(GameObject* go, MotionChannel channel, glm::vec3 amount, bool local, float swings);
  GameObject* target() const override { return go_.get(); }
  bool Capture() override;
  void Write(float factor, float raw) override;

 private:
  Ref<GameObject> go_;
  MotionChannel channel_;
  glm::vec3 amount_;
  bool local_;
  float swings_;
  glm::vec3 base_{0};
  glm::quat baseRotation_{1, 0, 0, 0};
};

// Random jitter within ±amount on each axis, fading to nothing by the end. The jitter is
// drawn from the engine's seeded generator when the shake begins, at `rate` new offsets
// per second, and blended between them so it does not depend on the frame rate.
class ShakeWriter : public TweenWriter {
 public:
  ShakeWriter(GameObject* go, MotionChannel channel, glm::vec3 amount, bool local, float duration,
              float rate);
  GameObject* target() const override { return go_.get(); }
  bool Capture() override;
  void Write(float factor, float raw) override;

 private:
  Ref<GameObject> go_;
  MotionChannel channel_;
  glm::vec3 amount_;
  bool local_;
  float duration_, rate_;
  std::vector<glm::vec3> knots_;
  glm::vec3 base_{0};
  glm::quat baseRotation_{1, 0, 0, 0};
};

// Hands each value to a callback; lives as long as `owner`.
class ValueWriter : public TweenWriter {
 public:
  ValueWriter(GameObject* owner, float from, float to, std::function<void(float)> onUpdate);
  GameObject* target() const override { return owner_.get(); }
  bool Capture() override { return true; }
  void Write(float factor, float raw) override;

 private:
  Ref<GameObject> owner_;
  float from_, to_;
  std::function<void(float)> onUpdate_;
};

// Types a new text over a label's current one.
class TextWriter : public TweenWriter {
 public:
  TextWriter(Text* label, std::string text);
  GameObject* target() const override;
  bool Capture() override;
  void Write(float factor, float raw) override;

 private:
  Ref<Text> label_;
  std::string from_, to_, shown_;
};

}  // namespace bl
