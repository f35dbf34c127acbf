/*
 * Holds the player's car for a timed platform ride. The trigger stores the body, switches its own
 * collider off and starts Release, which waits, plays the clip, waits again and calls ReleaseCar.
 * `held_` also marks the zone as used: it is not reset on release, so later entries return early.
 */
#include "game/traffic/HaltCar.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "game/traffic/CarHold.h"

namespace bl {

void HaltCar::Reflect(Reflector& r) {
  r.field("isChild", isChild).field("clip", clip);
  r.op("ReleaseCar", this, &HaltCar::ReleaseCar);
  if (r.has("clip")) {
    // The platform must be able to play the clip, or the car is let go while it stands.
    r.later("clip", [this]() -> std::string {
      if (!clip) return {};
      const Animation* platform = gameObject()->GetComponentInParent<Animation>();
      if (platform) {
        if (platform->clip && platform->clip.name() == clip.name()) return {};
        for (const AnimationClip& c : platform->clips) {
          if (c && c.name() == clip.name()) return {};
        }
      }
      return Unknown(ValueText(clip.name()), "a clip of an Animation on the zone or above it");
    });
  }
}

void HaltCar::OnTriggerEnter(Collider& other) {
  if (held_ || !other.gameObject()->CompareTag("Player")) return;
  Rigidbody* body = other.attachedRigidbody();
  if (!body) body = other.gameObject()->GetComponentInParent<Rigidbody>();
  if (!body) return;
  held_ = body;
  SetCarHold(*body, CarHold::Horizontal);
  if (auto* own = gameObject()->GetComponent<Collider>()) own->SetEnabled(false);
  if (isChild) {
    // The collider that entered may sit deep inside the car, so the climb finds the topmost
    // object. It becomes a sibling of this zone, keeping its world placement, and so moves with
    // their common parent.
    GameObject* top = other.gameObject();
    while (top->parent()) top = top->parent();
    top->SetParent(gameObject()->parent(), true);
  }
  StartCoroutine(Release());
}

Routine HaltCar::Release() {
  co_await Wait(kBeforeClip);
  float length = 0.f;
  if (clip) {
    length = clip.length();
    Animation* platform = gameObject()->GetComponentInParent<Animation>();
    if (platform) {
      platform->Play(clip.name());
    } else {
      Log::Format("HaltCar: '{}' has no Animation to play '{}'", gameObject()->path(),
                  clip.name());
    }
  }
  // A 4 s clip gives 1 + 4 + 0.5 = 5.5 s in all; without a clip `length` stays 0 and the hold
  // lasts 1.5 s.
  co_await Wait(length + kAfterClip);
  ReleaseCar();
  co_await NextFrame();
}

void HaltCar::ReleaseCar() {
  Rigidbody* body = held_.get();
  if (!body) return;
  if (isChild) body->gameObject()->SetParent(nullptr, true);
  SetCarHold(*body, CarHold::None);
}

}  // namespace bl
