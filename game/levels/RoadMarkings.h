#pragma once
#include <vector>

#include "game/levels/LevelFile.h"

namespace bl {

// Lane markings and kerbs along a level's roads: flat visuals only, no colliders. A ground
// pad reads as a road when it is long and narrow and the route runs along it. Markings stop
// short of other pads (junctions), bays, the goal and parked cars rather than cross them.
struct RoadMarkings {
  struct Line {
    glm::vec2 at;
    float length, heading;
    bool dashed;
  };
  struct Kerb {
    glm::vec2 at;
    float length, heading;
  };
  std::vector<Line> lines;
  std::vector<Kerb> kerbs;

  static RoadMarkings For(const LevelDef& level);
};

}  // namespace bl
