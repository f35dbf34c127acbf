#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace bl {

struct MeshData;

// Draws one mesh of MeshLibrary by name ("box", or a model the game defines) at
// its object's transform with one material. Renderers that share a mesh and a texture are
// drawn together in one batch, so a lot full of identical cones costs one draw call.
class MeshRenderer : public Behaviour {
 public:
  std::string mesh = "box";
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

  // The mesh's data, or null when the name is unknown (cached per name change).
  const MeshData* meshData() const;
  // Bounding sphere in world space; false when there is no mesh.
  bool WorldBounds(glm::vec3& center, float& radius) const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  // "color", "alpha", "emission", "textureOffset".
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;

 private:
  mutable std::string cachedName_;
  mutable const MeshData* cached_ = nullptr;
};

}  // namespace bl
