/*
 * Makes TweenAnimation known to the component registry by name, with a static flag stopping repeat
 * registration.
 */
#include "packages/tween/TweenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/tween/TweenAnimation.h"

namespace bl {

void RegisterTweenComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Get().Register<TweenAnimation>("TweenAnimation");
}

}  // namespace bl
