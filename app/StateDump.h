#pragma once
#include <string>

namespace bl {

class Engine;

// The game state as JSON, for comparing runs (headless against windowed, a replay against
// its recording): frame count and game time, the active scene, every object with its
// active flag, placement and components (enabled, animatable properties, particle
// counts), the progress store and the sounds that played. Nothing that depends on the
// machine (wall time, window, GPU) is in it.
std::string DumpState(Engine& engine);

}  // namespace bl
