#pragma once

namespace bl {

// Pictures of the menu's level grid and chapter panel: the driving-licence card.
void RegisterMenuArt();

}  // namespace bl
