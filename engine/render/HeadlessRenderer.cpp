/*
 * Fills the engine's renderer slot with one that only runs the overlay pass, and empties the slot
 * on destruction if it still holds this object.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"

namespace bl {

HeadlessRenderer::HeadlessRenderer(Engine& engine) : engine_(engine) {}

HeadlessRenderer::~HeadlessRenderer() {
  if (engine_.renderer() == this) engine_.SetRenderer(nullptr);
}

void HeadlessRenderer::Install(Engine& engine) {
  if (engine.renderer()) return;
  engine.SetRenderer(&engine.Extension<HeadlessRenderer>());
}

void HeadlessRenderer::Render(World& world) { Overlay::RunPass(world); }

}  // namespace bl
