/*
 * Keeps track of the enabled cameras and converts between world space and screen pixels. OnEnable
 * and OnDisable maintain one process-wide list, which AllEnabled copies and sorts and main then
 * searches. Both pixel conversions build on view and projection, which are left-handed with clip
 * depth from -1 to 1, so a change to either matrix must suit both directions.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include <fmt/format.h>

#include "engine/core/Reflector.h"

namespace bl {
namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> list;
  return list;
}
uint64_t gOrder = 0;
int gWidth = 1280, gHeight = 720;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int w, int h) {
  // At least 1, so a minimised window cannot put a zero into the aspect division of the ray code.
  gWidth = std::max(1, w);
  gHeight = std::max(1, h);
}

void Camera::OnEnable() {
  // A fresh number on each enable: a camera switched off and on again moves behind the others of
  // equal depth.
  order_ = ++gOrder;
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  auto& e = Enabled();
  e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

std::vector<Camera*> Camera::AllEnabled() {
  // A copy, so sorting leaves the shared list alone and callers may enable or disable cameras
  // while they walk the result.
  auto list = Enabled();
  std::stable_sort(list.begin(), list.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->order_ < b->order_;
  });
  return list;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (auto* c : AllEnabled()) {
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

glm::mat4 Camera::view() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projection(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel, const glm::vec2& screen) const {
  glm::vec2 size = screen * glm::vec2(viewport.z, viewport.w);
  glm::vec2 local = pixel - screen * glm::vec2(viewport.x, viewport.y);
  // For a 1280 x 720 screen and viewport (0.5, 0, 0.5, 1), size is 640 x 720; pixel (960, 360)
  // becomes local (320, 360) and ndc (0, 0), the middle of the view.
  glm::vec2 ndc = local / size * 2.f - 1.f;
  glm::mat4 inv = glm::inverse(projection(size.x / size.y) * view());
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.f, 1.f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.f, 1.f);
  glm::vec3 a = glm::vec3(nearP) / nearP.w;
  glm::vec3 b = glm::vec3(farP) / farP.w;
  // The ray starts on the near plane, not at the eye.
  return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
  return ScreenPointToRay(pixel, {Screen::width(), Screen::height()});
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const {
  glm::vec2 size = screen * glm::vec2(viewport.z, viewport.w);
  glm::vec4 clip = projection(size.x / size.y) * view() * glm::vec4(world, 1.f);
  // Behind the camera w is negative, which mirrors x and y; the sign of the returned z tells the
  // two cases apart.
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  glm::vec2 px = (glm::vec2(ndc) * 0.5f + 0.5f) * size + screen * glm::vec2(viewport.x, viewport.y);
  // z: distance in front of the camera (negative when behind).
  return {px, glm::dot(world - transform().position(), transform().forward())};
}

void Camera::Reflect(Reflector& r) {
  r.field("fieldOfView", fieldOfView, Range::Between(1, 179))
      .field("nearClipPlane", nearClipPlane, Range::Above(0, 1000000))
      .field("farClipPlane", farClipPlane, Range::Above(0, 1000000))
      .rule("farClipPlane", farClipPlane > nearClipPlane, farClipPlane, fmt::format("above nearClipPlane, {}", nearClipPlane))
      .field("depth", depth, Range::Between(-1000, 1000))
      .field("clearColor", clearColor)
      .field("clearDepthOnly", clearDepthOnly)
      .field("targetTexture", targetTexture)
      .field("viewport", viewport, Range::Between(0, 1));
}

}  // namespace bl
