#pragma once
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A walker: a person (or prop) that walks straight to `Waypoints[num]`, facing it, and
// stands, talks or vanishes there. Heading for point 1, it stops once on the way, 4 m
// short, for a short comic anger scene. The player's car touching it makes it vanish.
// Clips on its own Animation: "walk", "idle", "Talking" and `anger`; the figure that
// swells during the scene is its first child.
class WaypointSystem : public Behaviour {
 public:
  // The anger scene starts between these distances from point 1.
  static constexpr float kAngerNear = 4.f;
  static constexpr float kAngerFar = 4.1f;

  std::vector<Ref<GameObject>> Waypoints;
  int num = 0;           // the target: Waypoints[num]
  float minDist = 0.5f;  // arrival distance
  float Speed = 1.4f;    // m/s
  float dist = 0.f;      // to the target, this frame
  bool go = true;
  bool isDisable = false;  // vanish on arrival
  bool isAnimate = false;  // pulse in size from the start
  AnimationClip anger;
  bool halt = false;  // talk on arrival

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  void Reflect(Reflector& r) override;

  bool sizeUpCalled() const { return sizeUpCalled_; }

 private:
  Routine FaceUpAnger();
  GameObject* Target() const;

  Ref<Animation> anim_;
  bool sizeUpCalled_ = false;
};

}  // namespace bl
