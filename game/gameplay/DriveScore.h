#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/gameplay/LevelScore.h"

namespace bl {

class HitCounter;

// Stars of a driven level: the time from the car's first move to the goal against the
// level's par (its level file's, on the level's group under `levels`), and the hits on the
// way.
class DriveScore : public LevelScore {
 public:
  Ref<GameObject> levels;  // the mode scene's level groups, by level index
  float moveThreshold = 0.5f;  // metres the car must leave its start by for the clock to run

  void Update() override;

  double drivenSeconds() const;
  int hits() const;

  void Reflect(Reflector& r) override;

 protected:
  int EarnedStars(int index) override;

 private:
  Ref<GameObject> car_;
  Ref<HitCounter> counter_;
  glm::vec3 start_{0};
  double startTime_ = -1;
  double endTime_ = -1;
};

}  // namespace bl
