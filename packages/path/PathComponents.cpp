/*
 * Registers the path components under the type names that scene JSON uses, once per process
 * however often it is called.
 */
#include "packages/path/PathComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/path/PathFollower.h"
#include "packages/path/SmoothPath.h"

namespace bl {

void RegisterPathComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  r.Register<SmoothPath>("SmoothPath");
  r.Register<PathFollower>("PathFollower");
}

}  // namespace bl
