#include "game/story/VehicleCollisionDetector.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"

namespace bl {

namespace {
constexpr Color kRed{1, 0, 0, 1};
}

void VehicleCollisionDetector::OnCollisionEnter(const Collision& collision) {
  if (!collision.rigidbody) return;
  ++knocks_;
  if (auto* r = gameObject()->GetComponent<MeshRenderer>()) {
    if (!(r->material.color == kRed)) StartCoroutine(Blink(r));
  }
  // Looked up at every contact: the sound player may come and go with the level.
  if (GameObject* sfx = Engine::Current().world().FindWithTag("HitSfxPlayer")) {
    if (auto* source = sfx->GetComponent<AudioSource>()) source->Play();
  }
}

Routine VehicleCollisionDetector::Blink(Ref<MeshRenderer> renderer) {
  co_await NextFrame();
  const double localTime = Time::time() + 3.5;
  // The half-second steps land on the end time itself at whole frame rates; the clock's
  // rounding must not add an eighth change, which would leave the prop white.
  while (renderer && localTime - Time::time() > 1e-3) {
    Color& c = renderer->material.color;
    c = c == kRed ? Color::White() : kRed;
    co_await Wait(0.5);
  }
}

}  // namespace bl
