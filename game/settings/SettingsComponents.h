#pragma once

namespace bl {

// Registers the settings screen's components (idempotent).
void RegisterSettingsComponents();

}  // namespace bl
