#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace bl {

class MeshRenderer;

// Makes an arrow blink: every `wait` seconds its renderer swaps between mats[1] and
// mats[0], starting with mats[1] after the material it was given.
class DirArrowAnimation : public Behaviour {
 public:
  std::vector<Material> mats;  // the two materials to swap
  float wait = 0.5f;           // seconds between swaps, read before every wait
  int mat = 0;                 // index of the material applied last

  void Start() override;
  void Reflect(Reflector& r) override;

 private:
  Routine Animate();

  Ref<MeshRenderer> renderer_;
};

}  // namespace bl
