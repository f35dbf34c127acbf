/*
 * Turns the viewer's keys and drags into playback state and a camera position. Read updates pause,
 * speed, view and the free camera's angles, and returns one-off requests such as a seek for the
 * caller to carry out. FramesThisFrame, PlaceCamera and Title work from that state, so they
 * reflect a key press only once Read has seen it.
 */
#include "app/ReplayViewer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace bl {

ReplayViewer::Command ReplayViewer::Read(const InputState& in) {
  Command c;
  if (in.GetKeyDown(Key::Escape) || in.quitRequested()) c.quit = true;
  if (in.GetKeyDown(Key::Space)) paused_ = !paused_;
  // speed_ is an index into kSpeeds, so both keys stop at the ends of the table.
  if (in.GetKeyDown(Key::Up)) speed_ = std::min(speed_ + 1, static_cast<int>(std::size(kSpeeds)) - 1);
  if (in.GetKeyDown(Key::Down)) speed_ = std::max(speed_ - 1, 0);
  if (in.GetKeyDown(Key::Left)) c.seekBy = -5.0;
  if (in.GetKeyDown(Key::Right)) c.seekBy = 5.0;
  if (in.GetKeyDown(Key::R)) c.restart = true;
  if (in.GetKeyDown(Key::E)) c.keep = true;
  // The 3 is the number of views; a new view needs it raised and a name added in Title, in the
  // same order.
  if (in.GetKeyDown(Key::C)) view_ = static_cast<View>((static_cast<int>(view_) + 1) % 3);
  if (view_ == View::Free) {
    if (in.pointerHeld()) {
      yaw_ += in.pointerDelta().x * 0.3f;
      // The limit stops short of 90 degrees, where cos(pitch) is 0 and yaw would no longer move
      // the camera.
      pitch_ = std::clamp(pitch_ - in.pointerDelta().y * 0.3f, 5.f, 85.f);
    }
    if (in.GetKey(Key::W)) distance_ = std::max(4.f, distance_ - 0.3f);
    if (in.GetKey(Key::S)) distance_ = std::min(60.f, distance_ + 0.3f);
  }
  return c;
}

int ReplayViewer::FramesThisFrame() {
  if (paused_) return 0;
  // Carries the unplayed fraction to the next call: from 0 at 0.25x the calls return 0, 0, 0, 1,
  // and at 4x each returns 4.
  owed_ += speed();
  int n = static_cast<int>(owed_);
  owed_ -= static_cast<float>(n);
  return n;
}

bool ReplayViewer::PlaceCamera(Transform& camera, const glm::vec3& car) {
  if (view_ == View::Chase) return false;
  if (view_ == View::Top) {
    camera.SetPosition(car + glm::vec3(0, 28, -0.01f));
    // The view runs almost straight down the y axis, so z serves as the up direction.
    camera.LookAt(car, {0, 0, 1});
    return true;
  }
  const float yaw = glm::radians(yaw_), pitch = glm::radians(pitch_);
  // A unit vector from the car to the camera, so distance_ alone sets how far away it is; yaw 0
  // lies on the -z side.
  glm::vec3 offset(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
  camera.SetPosition(car + offset * distance_);
  camera.LookAt(car + glm::vec3(0, 0.8f, 0));
  return true;
}

std::string ReplayViewer::Title(double at, double length, bool ended) const {
  static const char* views[] = {"chase", "top", "free"};
  // Minutes, then seconds padded to four characters: 125.5 shows as 2:05.5.
  auto clock = [](double s) { return fmt::format("{}:{:04.1f}", static_cast<int>(s) / 60, std::fmod(s, 60.0)); };
  return fmt::format("Bayline replay {} / {}  {}x{}{}  camera: {}  (Space pause, Up/Down speed, Left/Right 5 s, "
                     "R start, C camera, E keep a copy, Esc back)",
                     clock(at), clock(length), speed(), paused_ ? " paused" : "", ended ? " ended" : "",
                     views[static_cast<int>(view_)]);
}

}  // namespace bl
