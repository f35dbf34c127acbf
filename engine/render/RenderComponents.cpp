#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace bl {

void RegisterRenderComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  r.Register<Camera>("Camera");
}

}  // namespace bl
