#pragma once
#include "game/common/StoryEnding.h"

namespace bl {

// Story level 9: a parking bay hands its ending over to it. Until the story level is in a
// scene, a bay finds none and skips the call.
class Level9Behaviour : public StoryEnding {
 public:
  int storyLevel() const override { return 9; }
};

}  // namespace bl
