/*
 * Binds the type names that content uses to their component classes; a static flag makes repeat
 * calls return at once.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace bl {

void RegisterAnimationComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  r.Register<Animation>("Animation");
  r.Register<Animator>("Animator");
}

}  // namespace bl
