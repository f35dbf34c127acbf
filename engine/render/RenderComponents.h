#pragma once

namespace bl {

// Registers the render module's components: Camera, MeshRenderer, Light, RenderSettings,
// LineRenderer, ScreenOverlay. Idempotent.
void RegisterRenderComponents();

}  // namespace bl
