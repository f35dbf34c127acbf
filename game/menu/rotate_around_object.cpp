#include "game/menu/rotate_around_object.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace bl {

void rotate_around_object::Reflect(Reflector& r) {
  r.field("downLimit", downLimit, Range::Between(-90, 90))
      .field("upLimit", upLimit, Range::Between(-90, 90));
  // The drag clamps the pitch between the two: crossed limits would make it jump.
  r.rule("upLimit", upLimit >= downLimit, upLimit, fmt::format("at least downLimit, {}", downLimit));
  r.field("Custom_rot_speed", Custom_rot_speed, Range::Between(0, 1000))
      .field("dragRotation", dragRotation)
      .field("dragRotationY", dragRotationY)
      .field("parent", parent);
}

void rotate_around_object::Drag(glm::vec2 delta) {
  constexpr float kDegreesPerPixel = 0.3f * 0.2f;
  dragRotation += delta.x * kDegreesPerPixel;
  dragRotationY += delta.y * kDegreesPerPixel;
  if (dragRotationY < static_cast<float>(downLimit)) {
    dragRotationY = static_cast<float>(downLimit);
  } else if (dragRotationY > static_cast<float>(upLimit)) {
    dragRotationY = static_cast<float>(upLimit);
  }
}

void rotate_around_object::Update() {
  GameObject* pivot = parent.get();
  if (!pivot) return;
  Transform& t = pivot->transform();
  const glm::quat q = t.localRotation();
  // The quaternion's own components, not its Euler angles: they stay within ±1, so the
  // pivot settles at the dragged angles instead of turning on while the drag holds.
  glm::quat target = Transform::Euler({q.x + dragRotationY, q.y + dragRotation, q.z});
  if (glm::dot(q, target) < 0.f) target = -target;  // the short way round
  const float k = std::clamp(Custom_rot_speed * Time::deltaTime(), 0.f, 1.f);
  t.SetLocalRotation(glm::normalize(q * (1.f - k) + target * k));
}

}  // namespace bl
