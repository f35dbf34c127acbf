#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Reflector.h"

namespace bl {

enum class LightShadows : uint8_t { None, Hard, Soft };
BL_ENUM_NAMES(LightShadows, {"None", LightShadows::None}, {"Hard", LightShadows::Hard},
              {"Soft", LightShadows::Soft});

// The sun: a directional light shining along its object's forward axis (+z). The scene
// is lit by one; if several are on, the brightest is the sun. Switching its object off
// leaves the scene to the ambient light alone (night zones, tunnels).
class Light : public Behaviour {
 public:
  Color color{1.f, 0.96f, 0.88f, 1.f};  // warm
  float intensity = 0.9f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.65f;  // 0 no darkening, 1 black shadows

  // The brightest enabled light of the current engine, or null.
  static Light* Sun();
  glm::vec3 direction() const;  // world, normalised

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  // "color", "intensity", "shadowStrength".
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;
};

}  // namespace bl
