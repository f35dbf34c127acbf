#pragma once

namespace bl {

// Registers the story levels' components and the hit feedback (idempotent).
void RegisterStoryComponents();

}  // namespace bl
