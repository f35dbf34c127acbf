#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "packages/path/SmoothPath.h"

namespace bl {

// Moves its object along a SmoothPath at `speed`, facing along it, by setting its
// placement once per frame:
//
//   {"type": "PathFollower", "path": "../Road path", "speed": 9,
//    "endOfPathInstruction": "Loop"}
//
// When the path changes, or the follower is switched on again after it has started, it
// takes up the path at the point nearest where its object stands (so a car put back at
// the start of its road carries on from there).
class PathFollower : public Behaviour {
 public:
  Ref<SmoothPath> path;
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
  float speed = 5.f;  // m/s
  float distanceTravelled = 0.f;
  bool pause = false;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  void TakeUpPath();
  void Place();

  Ref<SmoothPath> listening_;
  int token_ = 0;
};

}  // namespace bl
