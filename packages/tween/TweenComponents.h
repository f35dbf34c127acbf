#pragma once

namespace bl {

// Registers the tween package's components (TweenAnimation). Idempotent.
void RegisterTweenComponents();

}  // namespace bl
