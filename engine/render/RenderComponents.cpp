/*
 * Makes the render components known to the ComponentRegistry, each under a text name.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"

namespace bl {

void RegisterRenderComponents() {
  // The flag lasts for the whole process, so calls after the first return without touching the
  // registry again.
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  r.Register<Camera>("Camera");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<Light>("Light");
  r.Register<RenderSettings>("RenderSettings");
  r.Register<LineRenderer>("LineRenderer");
  r.Register<ScreenOverlay>("ScreenOverlay");
}

}  // namespace bl
