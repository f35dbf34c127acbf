#include "engine/core/ComponentRegistry.h"

namespace bl {

void RegisterCoreComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  // Engine components register here as they are added (UI, physics, audio...).
}

}  // namespace bl
