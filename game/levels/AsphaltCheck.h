#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/levels/LevelFile.h"

namespace bl {

// Where a level's bays, goal and parked cars stand on grass: every corner and edge
// middle of each footprint must lie on one of the level's asphalt pads. One line per
// footprint off the asphalt, naming it and the point.
std::vector<std::string> OffAsphalt(const LevelDef& level);

// The footprint (width across, length along) of a parked car of a kind.
glm::vec2 ParkedFootprint(const std::string& kind);

}  // namespace bl
