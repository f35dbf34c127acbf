#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace bl {

// A polyline drawn as a ribbon `width` metres wide through its points (the path line from
// the car to the goal). With `faceCamera` the ribbon turns to face the camera; otherwise it
// lies flat in the plane of its object's up axis, like paint on the road. A texture repeats
// every `textureLength` metres along the line.
class LineRenderer : public Behaviour {
 public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;  // else points are local to the object
  bool loop = false;          // joins the last point to the first
  float width = 0.3f;
  Color color{1.f, 0.85f, 0.1f, 1.f};
  bool faceCamera = true;
  std::string texture;  // "" = plain colour
  float textureLength = 1.f;
  glm::vec2 textureOffset{0.f, 0.f};

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Extra points start at the origin; fewer drops the last ones.
  void SetPositionCount(int n);
  // Out-of-range indices are ignored (read as the origin).
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
  // The points in world space.
  std::vector<glm::vec3> WorldPositions() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  // "color", "alpha", "width", "textureOffset".
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;
};

}  // namespace bl
