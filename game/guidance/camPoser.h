#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class ChaseCamera;

// A zone that brings the chase camera in close when the player's car drives out of it
// (into a covered car park, onto a lift), whatever preset the camera button chose.
// A zone with `restore` set stands at the way out: driving out of it gives the camera back
// the framing it had before a close zone changed it, unless the player has picked another
// preset with the camera button since.
class camPoser : public Behaviour {
 public:
  std::string cameraName = "Camera";  // the one object that carries the ChaseCamera
  // The framing it sets. Our chase camera measures from the car's middle, so a level with a
  // long car may ask for a little more room than the default.
  float distance = 2.f;
  float height = 1.5f;
  bool restore = false;

  void OnTriggerExit(Collider& other) override;
  void Reflect(Reflector& r) override;

 private:
  // What the last close zone replaced, for the zone at the way out. Scene-wide: the way in
  // and the way out are different zones.
  struct Replaced {
    Ref<ChaseCamera> camera;
    float distance = 0, height = 0;            // the player's framing
    float closeDistance = 0, closeHeight = 0;  // what the zone set in its place
  };
  static Replaced replaced_;
};

}  // namespace bl
