#pragma once

namespace bl {

// Defines the game's own models, pictures and sounds in the engine's libraries. Safe to call
// more than once; RegisterGameComponents calls it, so every scene finds its art.
void RegisterGameArt();

}  // namespace bl
