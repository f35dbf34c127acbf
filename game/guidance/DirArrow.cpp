#include "game/guidance/DirArrow.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"

namespace bl {

DirArrowTarget& DirArrowTarget::operator=(Transform* t) {
  return *this = t ? t->gameObject() : nullptr;
}

void DirArrow::Reflect(Reflector& r) {
  // At 50 a second the arrow already turns the whole way each physics step.
  r.field("_target", _target).field("speed", speed, Range::Between(0, 50));
  r.field("followPlayer", followPlayer)
      .field("followOffset", followOffset, Range::Between(-50, 50));
}

void DirArrow::Start() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    Engine::Current().world().Destroy(gameObject());
  }
}

void DirArrow::FixedUpdate() {
  if (!_target) return;
  glm::vec3 from = transform().position();
  glm::vec3 to = _target->transform().position() - from;
  const glm::vec3 up(0, 1, 0);
  // Straight above or below, or on the spot, there is no heading to turn to.
  if (glm::length(to) < 1e-4f || glm::length(glm::cross(glm::normalize(to), up)) < 1e-4f) return;
  // Forward is +z.
  glm::quat look = glm::quatLookAtLH(glm::normalize(to), up);
  float t = glm::clamp(speed * Time::fixedDeltaTime(), 0.f, 1.f);
  transform().SetRotation(glm::slerp(transform().rotation(), look, t));
}

}  // namespace bl

namespace bl {

void DirArrow::LateUpdate() {
  if (!followPlayer) return;
  // The car is switched on by the level set-up, after the level's own objects start.
  if (!player_ || !player_->activeInHierarchy()) {
    player_ = Engine::Current().world().FindWithTag("Player");
  }
  if (player_) transform().SetPosition(player_->transform().position() + followOffset);
}

}  // namespace bl
