#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/render/Material.h"

namespace bl {

// Holds the glowing materials of a lamp for the editor; nothing reads them at run time.
class LightEmission : public Behaviour {
 public:
  std::vector<Material> Emitt;

  void Reflect(Reflector& r) override { r.field("Emitt", Emitt); }
};

}  // namespace bl
