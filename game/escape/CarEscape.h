#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

class Rigidbody;

// A movable car of the car-escape lot. A tap selects it; a swipe sends it forwards or
// backwards along its lane at a constant speed until it touches something, when it jumps
// one unit back, shakes and stops with a crash. The target car (tagged "Player") lights
// its headlights once its way to the "Path Enabler" is clear, and bounces when the player
// leaves the screen alone for 10 s.
class CarEscape : public Behaviour, public PointerHandler {
 public:
  static constexpr float kIdleHintSeconds = 10;
  static constexpr float kClearWayLength = 20;

  Ref<Transform> car;
  glm::vec3 dirVector{1, 0, 0};
  float speed = 8;
  float swipeRange = 40;
  float tapRange = 10;
  bool stopTouch = false;
  bool go = false;
  bool goUp = false;
  bool goDown = false;
  std::vector<Ref<GameObject>> headLights;
  float raycastPos = 1;
  AudioClip hitSfx;
  glm::vec3 shakeRotation{0, 12, 0};
  Ref<GameObject> target;
  std::string collisionEffect;  // prefab spawned at each crash
  float effectLifetime = 2;     // seconds before a spawned effect is removed

  // Idle time since the last touch, shared by every car.
  static inline float waitTimer = 0;
  // Cars sent on their way since the lot was shown (the stars count them).
  static inline int moves = 0;

  void Awake() override;
  void Update() override;
  void OnTapped(const PointerEventData&) override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;

  Rigidbody* body() const;
  glm::vec2 startTouchPos() const { return startTouchPos_; }
  glm::vec2 endTouchPos() const { return endTouchPos_; }

  void Reflect(Reflector& r) override;

 private:
  bool OnLane() const { return dirVector.x == 1 || dirVector.z == 1; }
  void ClearWayCheck();
  void Drive();
  void Gestures();
  void IdleHint();
  void Decide(bool forward);
  void Crash(const Collision& c);
  Routine RemoveLater(Ref<GameObject> effect);

  mutable Ref<Rigidbody> carRigidbody;
  glm::vec2 startTouchPos_{0}, currentTouchPos_{0}, endTouchPos_{0};
};

}  // namespace bl
