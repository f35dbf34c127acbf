#pragma once

namespace bl {

// Registers every component a scene of the game can name: the engine's, the services',
// the packages' (RegisterGameComponents) and those of each game subsystem. Idempotent;
// the app and the content tests call it once before loading scenes.
void RegisterGameModules();

}  // namespace bl
