/*
 * Registers AudioSource under its own name; the static flag makes repeat calls return at once.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace bl {

void RegisterAudioComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Get().Register<AudioSource>("AudioSource");
}

}  // namespace bl
