#pragma once

namespace bl {

class World;
class InputState;

// Step 2, after the frame's input state is built: pointer events reach widgets and
// tapped colliders before any Update sees them.
class InputDispatcher {
 public:
  virtual ~InputDispatcher() = default;
  virtual void Dispatch(InputState& input) = 0;
};

// Parts of the frame that other modules plug into the engine (physics, motion, rendering).
// Each runs in its step of the frame; see Engine::Tick.

// Step 3: one fixed step of game time, including the contact callbacks gathered during it.
class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  virtual void Step(float dt) = 0;
};

// Step 6: tweens, animations and particles advance.
class MotionSystem {
 public:
  // Step 6 advances the systems in this order, whatever order they were made in: tweens
  // first, then animations (which override what a tween wrote to the same property that
  // frame), particles, and audio last (so that sounds started by any of them play).
  enum class Order { Tweens, Animations, Particles, Audio };
  virtual ~MotionSystem() = default;
  virtual void Advance(float dt, float unscaledDt) = 0;
};

// Step 9: enabled cameras by depth, then the screen overlay.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void Render(World& world) = 0;
};

}  // namespace bl
