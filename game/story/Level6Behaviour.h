#pragma once
#include "game/common/StoryEnding.h"

namespace bl {

// Story level 6: a parking bay hands its ending over to it. Until the story level is in a
// scene, a bay finds none and skips the call.
class Level6Behaviour : public StoryEnding {
 public:
  int storyLevel() const override { return 6; }
};

}  // namespace bl
