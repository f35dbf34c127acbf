/*
 * Links an object to a named mesh and a material. The mesh is looked up in MeshLibrary when first
 * needed and the pointer is kept; WorldBounds builds on that lookup. Enabling and disabling add
 * the component to and remove it from the current RenderLists.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderLists.h"

namespace bl {

const MeshData* MeshRenderer::meshData() const {
  // A null result is not kept, so an unknown name is looked up again on each call and is found
  // once the game defines it. A found mesh stays until the name changes.
  if (!cached_ || cachedName_ != mesh) {
    cachedName_ = mesh;
    cached_ = MeshLibrary::Get(mesh);
  }
  return cached_;
}

bool MeshRenderer::WorldBounds(glm::vec3& center, float& radius) const {
  const MeshData* m = meshData();
  // The outputs are left untouched here.
  if (!m) return false;
  const glm::mat4& w = transform().localToWorld();
  center = glm::vec3(w * glm::vec4(m->center, 1.f));
  float sx = glm::length(glm::vec3(w[0])), sy = glm::length(glm::vec3(w[1])),
        sz = glm::length(glm::vec3(w[2]));
  // The column lengths are the axis scales, and the largest keeps the sphere big enough: radius 1
  // under scale (1, 2, 3) becomes 3.
  radius = m->radius * std::max({sx, sy, sz});
  return true;
}

void MeshRenderer::OnEnable() { RenderLists::Current().meshes.Add(this); }
void MeshRenderer::OnDisable() { RenderLists::Current().meshes.Remove(this); }

void MeshRenderer::Reflect(Reflector& r) {
  // A name the library lacks would draw nothing, with nothing said.
  r.field("mesh", mesh).known("mesh", MeshLibrary::Has(mesh), mesh, "a mesh of the game, such as \"box\" or \"cone\"");
  r.field("material", material)
      .field("castShadows", castShadows)
      .field("receiveShadows", receiveShadows);
}

bool MeshRenderer::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "color") out = PropertyValue::FromColor(material.color);
  else if (name == "alpha") out = PropertyValue::Float(material.color.a);
  else if (name == "emission") out = PropertyValue::FromColor(material.emission);
  else if (name == "textureOffset") out = PropertyValue::Vec2(material.offset);
  else return false;
  return true;
}

bool MeshRenderer::SetProperty(std::string_view name, const PropertyValue& v) {
  using K = PropertyValue::Kind;
  // Setting a colour replaces its alpha too, and an alpha below 0.999 makes the material count as
  // transparent.
  if (name == "color" && v.kind == K::Color) material.color = v.asColor();
  else if (name == "alpha" && v.kind == K::Float) material.color.a = v.asFloat();
  else if (name == "emission" && v.kind == K::Color) material.emission = v.asColor();
  else if (name == "textureOffset" && v.kind == K::Vec2) material.offset = v.asVec2();
  else return false;
  return true;
}

}  // namespace bl
