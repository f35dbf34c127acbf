#include "packages/path/PathComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "packages/path/SmoothPath.h"

namespace bl {

void RegisterPathComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Get().Register<SmoothPath>("SmoothPath");
}

}  // namespace bl
