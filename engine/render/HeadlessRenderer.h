#pragma once
#include "engine/core/EngineSystem.h"

namespace bl {

class Engine;

// The render step without a window: it draws nothing but runs what the step does to the
// game (the overlay clients), so a headless run plays exactly as a windowed one. Install
// it on an engine that has no renderer; it stays until the engine ends.
class HeadlessRenderer final : public FrameRenderer {
 public:
  explicit HeadlessRenderer(Engine& engine);
  ~HeadlessRenderer() override;
  HeadlessRenderer(const HeadlessRenderer&) = delete;
  HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

  // Makes it the engine's renderer unless one is set already.
  static void Install(Engine& engine);

  void Render(World& world) override;

 private:
  Engine& engine_;
};

}  // namespace bl
