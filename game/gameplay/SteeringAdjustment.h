#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Image;
class Transform;

// Moves the on-screen steering wheel between its two places (for left- and right-handed
// players) and swaps the matching sets of buttons with it. The side is the player's
// setting ("LeftHanded"): the swap button saves it, and every level starts on that side.
class SteeringAdjustment : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Steering;  // two alternative wheel sets
  std::vector<Ref<GameObject>> Buttons;   // and the button set that goes with each
  Ref<Image> _steering;                   // the wheel
  Ref<Transform> defaultPos, Pos2;        // its two places

  void Start() override;
  void Update() override;
  void ChangeSteeringDir();
  void Leftsteeringfunc();
  void Rightsteeringfunc();
  void Reflect(Reflector& r) override;

  int posNum() const { return posNum_; }

 private:
  bool Swap();
  int posNum_ = 0;
};

}  // namespace bl
