/*
 * Makes ParticleSystem known to the component registry by name, once per process however often it
 * is called.
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace bl {

void RegisterParticleComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Get().Register<ParticleSystem>("ParticleSystem");
}

}  // namespace bl
