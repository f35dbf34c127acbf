#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/common/HandOverState.h"

namespace bl {

class Text;

// The level tester: shows the level group whose index was typed, with the car at that
// level's start, by reloading the scene (`levelNum` survives the reload).
class GameLevelsChecker : public Behaviour, public GameLevelsCheckerStatics {
 public:
  static constexpr int kMaxLevel = 19;

  Ref<Transform> vechicle;
  std::vector<Ref<Transform>> poses;
  std::vector<Ref<GameObject>> levels;
  bool isParkingEscape = false;  // show the level group only; leave the car where it is
  // When set, the tester's level is also the level being played in that mode, so the
  // level flow's "Next" and "Restart" and the tester agree on which level is on show.
  std::string modeName;

  void Awake() override;
  // Takes the field's text as a level index; text that is not a whole number of zero or
  // more is refused and changes nothing. 20 or more shows the last level.
  void SetLevelNum(Text* field);
  void ShowLevel();

  void Reflect(Reflector& r) override;
};

}  // namespace bl
