#pragma once

namespace bl {

// Step 8 of the frame: scene loading advances and a load allowed to activate swaps scenes.
// The engine runs it without knowing how scenes are read; engine/scene provides it (the
// SceneManager) when the engine's scenes() are first asked for.
class SceneStep {
 public:
  virtual ~SceneStep() = default;
  virtual void Advance() = 0;
};

}  // namespace bl
