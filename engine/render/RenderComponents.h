#pragma once

namespace bl {

// Registers the render module's components (Camera, and the mesh, light and line
// components as they are added). Idempotent.
void RegisterRenderComponents();

}  // namespace bl
