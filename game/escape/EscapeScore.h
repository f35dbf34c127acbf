#pragma once
#include "engine/core/Ref.h"
#include "game/gameplay/LevelScore.h"

namespace bl {

class Text;

// Stars of a car-escape lot: the moves made against the lot's fewest possible; the moves
// are shown while the lot is played.
class EscapeScore : public LevelScore {
 public:
  Ref<Text> movesText;
  Ref<Text> bestText;
  Ref<Text> lotText;  // "LOT n" of the lot on show

  void Update() override;
  void Reflect(Reflector& r) override;

 protected:
  int EarnedStars(int index) override;
};

}  // namespace bl
