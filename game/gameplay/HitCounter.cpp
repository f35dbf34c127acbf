/*
 * Counts a collision unless its first contact normal is mostly vertical or it repeats the last
 * counted object within one second.
 */
#include "game/gameplay/HitCounter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

namespace bl {

void HitCounter::OnCollisionEnter(const Collision& c) {
  if (!c.gameObject || c.contacts.empty()) return;
  if (std::abs(c.contacts[0].normal.y) > 0.7f) return;  // the ground or a ramp underneath
  const double now = Time::time();
  if (c.gameObject->id() == last_ && now - lastTime_ < 1) return;
  last_ = c.gameObject->id();
  // Ignored repeats return earlier, so they do not extend the one-second window.
  lastTime_ = now;
  ++hits;
}

}  // namespace bl
