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

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  Ref<GameObject> player_;
};

}  // namespace bl
