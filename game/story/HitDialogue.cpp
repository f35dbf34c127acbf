/*
 * Runs a speech bubble from its random picture to its own removal. Start picks the picture and
 * launches the timed animation, while LateUpdate separately keeps the bubble turned to its viewer
 * until the object is destroyed.
 */
#include "game/story/HitDialogue.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "packages/tween/Tween.h"

namespace bl {

void HitDialogue::Reflect(Reflector& r) {
  r.field("scaleUpTime", scaleUpTime, Range::Between(0, 60))
      .field("moveTime", moveTime, Range::Between(0, 100000))
      .field("dialoguesObj", dialoguesObj)
      .field("sprite", sprite);
  // The picture is drawn from the list at creation: an empty one has nothing to show.
  if (dialoguesObj.empty()) r.fail("dialoguesObj", CountOutOfRange(0, "at least 1"));
}

void HitDialogue::Start() {
  car_ = Engine::Current().world().FindWithTag("Player");
  // With an empty list shown_ stays empty and the material is untouched, but the animation still
  // runs and removes the object.
  if (!dialoguesObj.empty()) {
    int pick = Random::Global().Range(0, static_cast<int>(dialoguesObj.size()));
    shown_ = dialoguesObj[pick];
    if (sprite) sprite->material.texture = shown_;
  }
  StartCoroutine(AnimateText());
}

// After the frame's moves, the cameras' included, so it never trails the view.
void HitDialogue::LateUpdate() {
  if (Camera* cam = Camera::main()) {
    transform().LookAt(cam->transform().position());
  } else if (car_) {
    transform().LookAt(car_->transform().position());
  }
}

Routine HitDialogue::AnimateText() {
  Tween::ScaleTo(gameObject(), {.scale = glm::vec3(1), .time = scaleUpTime, .easetype = Ease::OutBounce});
  co_await Wait(1.1);
  // The frame's duration is sampled once, when the float begins: a moveTime of 60 takes 1 s if
  // that frame lasted 1/60 s, and 2 s if it lasted 1/30 s.
  Tween::MoveTo(gameObject(), {.position = transform().position() + glm::vec3(0, 1, 0),
                               .time = moveTime * Time::deltaTime()});
  // The tween runs during this wait, so a float longer than 5 s is cut off.
  co_await Wait(5);
  Engine::Current().world().Destroy(gameObject());
  co_await NextFrame();
}

}  // namespace bl
