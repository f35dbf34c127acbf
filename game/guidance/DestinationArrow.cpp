#include "game/guidance/DestinationArrow.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"

namespace bl {

void DestinationArrow::Reflect(Reflector& r) {
  // Faster than 10 a second the arrow moves more than 0.2 per physics step and can step
  // over the 0.1 either side of a turning point that turns it round.
  r.field("animation", animation)
      .field("speed", speed, Range::Between(-10, 10))
      .field("Wps", Wps)
      .count("Wps", Wps.size(), Range::Between(2, 2))
      .field("dist", dist, Range::Between(0, 100000))
      .field("currentWp", currentWp, Range::Between(0, 1));
}

void DestinationArrow::FixedUpdate() {
  // Without both turning points (or with one gone) there is nowhere to bob to.
  if (Wps.size() < 2 || currentWp < 0 || currentWp > 1 || !Wps[static_cast<size_t>(currentWp)]) {
    return;
  }
  Transform& t = transform();
  dist = glm::distance(t.position(), Wps[static_cast<size_t>(currentWp)]->transform().position());
  t.SetLocalPosition(t.localPosition() +
                     t.up() * static_cast<float>(speed) * Time::fixedDeltaTime());
  if (dist > kArrival) return;
  if (currentWp == 1) {
    currentWp = 0;
    speed = kBackSpeed;
  } else {
    currentWp = 1;
    speed = kOutSpeed;
  }
  if (animation) {
    if (AnimationState* s = animation->GetState(kClipState)) s->speed = static_cast<float>(speed);
  }
}

}  // namespace bl
