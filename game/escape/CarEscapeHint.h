#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;

// The hint button: works out a best way out of the lot as it stands and shows its next
// move, an arrow over the car to send and the way to swipe it. The arrow goes as soon as a
// car is sent (the hinted move or another: the hint is then out of date).
class CarEscapeHint : public Behaviour {
 public:
  Ref<GameObject> arrow;  // a 3D arrow pointing along its local +Z
  float arrowHeight = 2.5f;
  Ref<Text> message;      // says so when no way out is left
  float messageSeconds = 3;

  void ShowHint();
  void Update() override;

  // The last hint: the car to move and +1 forward or -1 backward; car -1 for none.
  int hintCar() const { return hintCar_; }
  int hintDir() const { return hintDir_; }

  void Reflect(Reflector& r) override;

 private:
  Routine Say(std::string text);
  int hintCar_ = -1;
  int hintDir_ = 0;
  int movesAtHint_ = 0;
};

}  // namespace bl
