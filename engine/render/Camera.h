#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace bl {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
};

// A view of the 3D scene. Enabled cameras are drawn in order of depth (lower first). A
// camera with a target texture draws into that named texture (shown by a raw image)
// instead of the screen. World axes: x right, y up, z forward; the camera looks along +z.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float depth = 0.f;
  Color clearColor{0.53f, 0.74f, 0.92f, 1.f};
  bool clearDepthOnly = false;  // draws over cameras below it
  std::string targetTexture;    // "" = the screen
  glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y, w, h

  // The camera tagged "MainCamera" that is enabled, else the first enabled camera.
  static Camera* main();
  // Enabled cameras, lowest depth first (ties keep creation order).
  static std::vector<Camera*> AllEnabled();

  glm::mat4 view() const;
  glm::mat4 projection(float aspect) const;
  // Pixels with origin bottom-left, screen of `screen` pixels.
  Ray ScreenPointToRay(const glm::vec2& pixel, const glm::vec2& screen) const;
  Ray ScreenPointToRay(const glm::vec2& pixel) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  uint64_t order_ = 0;
};

}  // namespace bl
