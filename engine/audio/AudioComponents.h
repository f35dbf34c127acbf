#pragma once

namespace bl {

// Registers AudioSource with the component registry. Idempotent.
void RegisterAudioComponents();

}  // namespace bl
