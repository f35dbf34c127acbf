#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// Keeps a scene's loading panel over it while the scene sets itself up: the panel is shown
// in the scene file, so the frame of the swap already shows it (never a half-built level or
// menu), and it goes once every object has started and the scene has been drawn once
// underneath. Sits on an object that is active from the start (the canvas).
class LoadingCurtain : public Behaviour {
 public:
  Ref<GameObject> panel;

  void Start() override;
  void Reflect(Reflector& r) override;

 private:
  Routine Lift();
};

}  // namespace bl
