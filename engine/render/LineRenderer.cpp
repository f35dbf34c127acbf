/*
 * Stores the points and look of a polyline and hands them out in world space. Nothing is drawn
 * here: while enabled, the component is listed in the current RenderLists. Reflect covers the full
 * set of fields, while GetProperty and SetProperty reach a few of them by name.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/render/RenderLists.h"
#include "engine/render/TextureLibrary.h"

namespace bl {

// A negative count empties the line.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  // Writing never grows the line: with 3 points, index 3 is dropped, so SetPositionCount has to
  // come first.
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
  return positions[static_cast<size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  // The points are already in world space, so the object's transform plays no part.
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> out;
  out.reserve(positions.size());
  for (auto& p : positions) out.push_back(transform().TransformPoint(p));
  return out;
}

// Current is looked up again on disable, so both calls must run under the same engine for the
// entry to be removed.
void LineRenderer::OnEnable() { RenderLists::Current().lines.Add(this); }
void LineRenderer::OnDisable() { RenderLists::Current().lines.Remove(this); }

void LineRenderer::Reflect(Reflector& r) {
  r.field("positions", positions, Range::Between(-100000, 100000))
      .field("useWorldSpace", useWorldSpace)
      .field("loop", loop)
      .field("width", width, Range::Between(0, 1000))
      .field("color", color)
      .field("faceCamera", faceCamera)
      .field("texture", texture)
      .known("texture", KnownPicture(texture), texture, kPictureLimit)
      .field("textureLength", textureLength, Range::Above(0, 100000))
      .field("textureOffset", textureOffset, Range::Between(-100000, 100000));
  r.op("SetPositionCount", this, &LineRenderer::SetPositionCount);
}

bool LineRenderer::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "color") out = PropertyValue::FromColor(color);
  else if (name == "alpha") out = PropertyValue::Float(color.a);
  else if (name == "width") out = PropertyValue::Float(width);
  else if (name == "textureOffset") out = PropertyValue::Vec2(textureOffset);
  else return false;
  return true;
}

bool LineRenderer::SetProperty(std::string_view name, const PropertyValue& v) {
  using K = PropertyValue::Kind;
  // Name and kind must both match, or nothing changes and the result is false. "color" also
  // overwrites the alpha, so a separate "alpha" has to be set after it.
  if (name == "color" && v.kind == K::Color) color = v.asColor();
  else if (name == "alpha" && v.kind == K::Float) color.a = v.asFloat();
  else if (name == "width" && v.kind == K::Float) width = v.asFloat();
  else if (name == "textureOffset" && v.kind == K::Vec2) textureOffset = v.asVec2();
  else return false;
  return true;
}

}  // namespace bl
