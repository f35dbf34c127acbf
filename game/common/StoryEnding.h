#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace bl {

// The ending of a story level, which its parking bay hands the level's end over to.
// EndingAnim starts the level's ending routine and returns at once; the routine opens the
// level-cleared panel itself. Here, below both the bays and the stories, so that neither
// folder includes the other.
class StoryEnding : public Behaviour {
 public:
  virtual void EndingAnim() = 0;
  // The "Career" level number it ends (6, 7 or 9).
  virtual int storyLevel() const = 0;
  // The ending's set (its camera and the story's subject), switched on while it plays.
  virtual GameObject* endingScene() const = 0;
};

}  // namespace bl
