#pragma once

namespace bl {

// Registers the animation module's components (Animation, Animator). Idempotent.
void RegisterAnimationComponents();

}  // namespace bl
