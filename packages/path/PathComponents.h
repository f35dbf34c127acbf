#pragma once

namespace bl {

// Registers the path package's components (SmoothPath). Idempotent.
void RegisterPathComponents();

}  // namespace bl
