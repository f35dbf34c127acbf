/*
 * Stores a cleared level's stars and dims the unearned pictures, taking the count from the
 * subclass's EarnedStars.
 */
#include "game/gameplay/LevelScore.h"

#include "engine/core/Reflector.h"
#include "engine/ui/Image.h"
#include "game/common/LevelRecord.h"

namespace bl {

void LevelScore::Reflect(Reflector& r) {
  r.field("starImages", starImages).field("unearnedColor", unearnedColor);
}

void LevelScore::Awake() {
  if (!instance) instance = this;
}

void LevelScore::LevelCleared(std::string_view mode, int index) {
  earned_ = EarnedStars(index);
  RecordClearedLevel(mode, index, earned_);
  for (int i = 0; i < static_cast<int>(starImages.size()); ++i) {
    // With 2 earned of three, only index 2 is dimmed; earned ones keep their colour.
    if (starImages[i] && i >= earned_) starImages[i]->color = unearnedColor;
  }
}

}  // namespace bl
