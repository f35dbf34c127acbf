#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Transform;

// What the direction arrow points at: a scene object, which callers may also hand over by
// its transform.
struct DirArrowTarget : Ref<GameObject> {
  using Ref<GameObject>::Ref;
  DirArrowTarget& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  DirArrowTarget& operator=(GameObject* go) {
    Ref<GameObject>::operator=(Ref<GameObject>(go));
    return *this;
  }
  DirArrowTarget& operator=(Transform* t);
};

// The direction arrow: it turns smoothly towards its target each physics step. There is
// one per scene; the lesson checkpoints reach it through `instance` to point it at the
// destination near the end of a route.
class DirArrow : public Behaviour {
 public:
  static inline Ref<DirArrow> instance;

  DirArrowTarget _target;  // empty: the arrow holds still
  float speed = 2.f;       // share of the remaining turn per second
  // A level's arrow hovers over the player's car (the object tagged "Player") at this
  // offset; off, it stays where the level puts it.
  bool followPlayer = false;
  glm::vec3 followOffset{0.f, 2.8f, 0.f};
  // Following, it shrinks away once its target is on screen within this distance (there
  // is no need to point at what the player sees), and comes back when it leaves.
  float goalInViewDistance = 25.f;  // metres; 0 never hides it
  float fadeTime = 0.4f;            // seconds to shrink away or come back
  // And it keeps below the line from the camera to the road ahead of the car (but over
  // the roof), so it never hides where the car is going.
  float roadAhead = 10.f;  // metres ahead of the car that stay in sight

  float shown() const { return shown_; }  // 1 full size .. 0 gone

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  bool TargetInView() const;
  float HeightOverCar(const GameObject& car) const;

  Ref<GameObject> player_;
  glm::vec3 baseScale_{1.f};
  float shown_ = 1.f;
};

}  // namespace bl
