/*
 * Answers a contact with the player's car by placing a new bubble prefab near this object, with
 * one stored time holding back repeats.
 */
#include "game/story/SpeechOnHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/scene/SceneLoader.h"

namespace bl {

void SpeechOnHit::Reflect(Reflector& r) {
  r.field("prefab", prefab)
      .field("offset", offset, Range::Between(-100, 100))
      .field("cooldown", cooldown, Range::Between(0, 3600));
}

void SpeechOnHit::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
  // last_ starts far in the past, so the first hit passes; with cooldown 3, a hit at 10 s blocks
  // others until 13 s.
  if (Time::time() - last_ < cooldown) return;
  last_ = Time::time();
  if (GameObject* bubble = SceneLoader::InstantiatePrefab(prefab)) {
    bubble->transform().SetPosition(transform().position() + offset);
  }
}

}  // namespace bl
