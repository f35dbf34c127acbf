#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Story level 6: a parking bay hands its ending over to it. EndingAnim starts the level's
// ending routine and returns at once; the routine opens the level-cleared panel itself.
// Until the story level is in a scene, a bay finds none and skips the call.
class Level6Behaviour : public Behaviour {
 public:
  virtual void EndingAnim() = 0;
};

}  // namespace bl
