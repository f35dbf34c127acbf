#pragma once

namespace bl {

// Registers ParticleSystem with the component registry. Idempotent.
void RegisterParticleComponents();

}  // namespace bl
