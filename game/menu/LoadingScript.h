#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// The start scene's loader: shows the splash for 5 s, then opens the menu scene.
class LoadingScript : public Behaviour {
 public:
  void Awake() override;
  void Reflect(Reflector& r) override;

 private:
  Routine LoadMenu();
};

}  // namespace bl
