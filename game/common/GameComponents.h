#pragma once

namespace bl {

// Registers every component type of the layers below the game's subsystems: the engine's
// modules, the services and the packages (idempotent). The subsystems above game/common
// (gameplay, menu, ads, story...) register theirs through RegisterGameModules() of the game
// library, which calls this first; the app and content tests call that one.
void RegisterGameComponents();

}  // namespace bl
