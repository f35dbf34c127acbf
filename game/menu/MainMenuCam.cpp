/*
 * Turns its object about the y axis each frame, scaled by frame time so frame rate doesn't alter
 * speed.
 */
#include "game/menu/MainMenuCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace bl {

void MainMenuCam::Reflect(Reflector& r) { r.field("rotationSpeed", rotationSpeed); }

void MainMenuCam::Update() {
  gameObject()->transform().Rotate({0.f, rotationSpeed * Time::deltaTime(), 0.f});
}

}  // namespace bl
