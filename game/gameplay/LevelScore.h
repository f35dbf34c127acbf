#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace bl {

class Image;

// How a level was played, turned into 1 to 3 stars when it is cleared. One per level
// scene; the goals call LevelCleared when they record the level. The level-cleared panel
// still plays every star; the pictures of stars not earned are dimmed first.
class LevelScore : public Behaviour {
 public:
  static inline Ref<LevelScore> instance;

  std::vector<Ref<Image>> starImages;  // the panel's stars, first to third
  Color unearnedColor{0.35f, 0.38f, 0.45f, 0.75f};

  void Awake() override;
  // Records the stars of level `index` of `mode` (best kept) and shows the earned count.
  void LevelCleared(std::string_view mode, int index);
  int earnedStars() const { return earned_; }

  void Reflect(Reflector& r) override;

 protected:
  virtual int EarnedStars(int index) = 0;

 private:
  int earned_ = 0;
};

}  // namespace bl
