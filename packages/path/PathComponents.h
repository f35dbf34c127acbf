#pragma once

namespace bl {

// Registers the path package's components (SmoothPath, PathFollower). Idempotent.
void RegisterPathComponents();

}  // namespace bl
