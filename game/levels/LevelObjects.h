#pragma once
#include <string>

#include "engine/core/DataValue.h"
#include "game/common/Mode.h"
#include "game/levels/LevelFile.h"

namespace bl {

// Turns a level file into the scene objects of its group ("Level N", switched off): the
// ground with its markings and kerbs, the bays and parked cars, the goal the mode ends a
// level with, the props, the start point, the autopilot's route and the level's own
// objects. Ids are "level-N-..." so a level's objects can be named from the mode scene.
DataValue BuildLevelObject(const Mode& mode, int levelIndex, const LevelDef& level);

}  // namespace bl
