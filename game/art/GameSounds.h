#pragma once

namespace bl {

// Defines the game's sounds (engine, horn, clicks, jingles, crashes, music) in ClipLibrary.
void RegisterGameSounds();

}  // namespace bl
