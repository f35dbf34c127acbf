#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace bl {
namespace {
EventSystem::WorldRaycast& TheRaycast() {
  static EventSystem::WorldRaycast raycast;
  return raycast;
}
}  // namespace

void EventSystem::SetWorldRaycast(WorldRaycast raycast) { TheRaycast() = std::move(raycast); }

// Cameras drawn last are seen on top: the first of them whose ray meets a collider wins.
bool EventSystem::RaycastScene(glm::vec2 pixel, SceneHit& out) {
  glm::vec2 screen(Screen::width(), Screen::height());
  auto cams = Camera::AllEnabled();
  for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
    Camera* cam = *it;
    if (!cam->targetTexture.empty()) continue;  // draws into a texture, not the screen
    glm::vec2 lo = screen * glm::vec2(cam->viewport.x, cam->viewport.y);
    glm::vec2 hi = lo + screen * glm::vec2(cam->viewport.z, cam->viewport.w);
    if (pixel.x < lo.x || pixel.y < lo.y || pixel.x > hi.x || pixel.y > hi.y) continue;
    Ray ray = cam->ScreenPointToRay(pixel, screen);
    GameObject* object = nullptr;
    glm::vec3 point(0.f);
    if (!TheRaycast() || !TheRaycast()(ray.origin, ray.direction, cam->farClipPlane, object, point) || !object) {
      continue;
    }
    out.object = object;
    out.camera = cam;
    out.depth = glm::dot(point - cam->transform().position(), cam->transform().forward());
    return true;
  }
  return false;
}

}  // namespace bl
