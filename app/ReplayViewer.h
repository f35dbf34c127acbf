#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bl {

class InputState;
class Transform;

// What the player does while watching a replay: pause, speed (0.25x to 4x), going back or on
// by 5 s or to the start, and the camera (the drive's own chase camera, a top view over
// the car, or a free camera turned by dragging and moved by W/S). Reads the viewer's own
// input; the replayed level never sees it.
class ReplayViewer {
 public:
  enum class View { Chase, Top, Free };
  struct Command {
    bool quit = false;
    std::optional<double> seekBy;  // seconds, back when negative
    bool restart = false;
    bool keep = false;  // E: a copy among the kept replays, to share
  };

  Command Read(const InputState& input);
  // Recorded frames to play for this shown frame.
  int FramesThisFrame();

  // Places `camera` for the top or free view around the car at `car`; false for the chase
  // view, which keeps the camera where the level put it.
  bool PlaceCamera(Transform& camera, const glm::vec3& car);
  std::string Title(double at, double length, bool ended) const;

  float speed() const { return kSpeeds[speed_]; }
  bool paused() const { return paused_; }
  View view() const { return view_; }

 private:
  static constexpr float kSpeeds[] = {0.25f, 0.5f, 1.f, 2.f, 4.f};
  int speed_ = 2;
  bool paused_ = false;
  View view_ = View::Chase;
  float owed_ = 0;  // frames part-played at slow speeds
  float yaw_ = 0, pitch_ = 35, distance_ = 14;
};

}  // namespace bl
