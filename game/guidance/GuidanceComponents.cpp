/*
 * Enters seven behaviour types in the shared component registry, each under a string equal to its
 * class name. That string is the type name scene data uses, as in "type": "DirArrow", so changing
 * one breaks scenes that name it.
 */
#include "game/guidance/GuidanceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/guidance/DestinationArrow.h"
#include "game/guidance/DirArrow.h"
#include "game/guidance/DirArrowAnimation.h"
#include "game/guidance/camPoser.h"
#include "game/guidance/camPoserIn.h"
#include "game/guidance/lr_LineController.h"
#include "game/guidance/zigzagPropsCreationAnimation.h"

namespace bl {

void RegisterGuidanceComponents() {
  // Set before the registrations, so a second call returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  r.Register<DirArrow>("DirArrow");
  r.Register<DestinationArrow>("DestinationArrow");
  r.Register<DirArrowAnimation>("DirArrowAnimation");
  r.Register<lr_LineController>("lr_LineController");
  r.Register<zigzagPropsCreationAnimation>("zigzagPropsCreationAnimation");
  r.Register<camPoser>("camPoser");
  r.Register<camPoserIn>("camPoserIn");
}

}  // namespace bl
