#pragma once

namespace bl {

// Registers the car-escape mode's components (idempotent).
void RegisterEscapeComponents();

}  // namespace bl
