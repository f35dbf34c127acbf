#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace bl {

// The light and air of a scene, as the renderer uses them this frame.
struct Environment {
  Color ambient{0.42f, 0.45f, 0.52f, 1.f};  // light from everywhere (the sky's bounce)
  bool fog = false;
  Color fogColor{0.74f, 0.82f, 0.90f, 1.f};
  float fogStart = 60.f;  // metres from the camera where fog begins
  float fogEnd = 250.f;   // and where it hides everything
  bool skybox = false;    // a gradient sky instead of the camera's clear colour
  Color skyTop{0.30f, 0.55f, 0.88f, 1.f};
  Color skyHorizon{0.78f, 0.87f, 0.95f, 1.f};
  Color skyGround{0.45f, 0.47f, 0.45f, 1.f};
};

// A scene's ambient light, fog and sky: put one on any object of the scene. When several
// are enabled the last one enabled counts; with none the defaults of Environment hold
// and cameras clear to their own colour.
class RenderSettings : public Behaviour {
 public:
  Environment values{.fog = true, .skybox = true};

  static Environment Current();

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  // "ambient", "fogColor", "fogStart", "fogEnd".
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;
};

}  // namespace bl
