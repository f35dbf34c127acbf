#pragma once

namespace bl {

// The overall volume every sound of the current engine is multiplied with, 0 to 1
// (1 when the engine starts). Pausing the game turns it down; it applies at once.
struct AudioListener {
  static float volume();
  static void SetVolume(float v);
};

}  // namespace bl
