#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "packages/vehicle/ControlButton.h"
#include "packages/vehicle/RoutePoint.h"

namespace bl {

class AutopilotRoute;
class CarController;

// Drives a car along a route to its goal the way a player would: it only holds the car's
// controls (throttle, brake, left, right) and the gear control, never moves the car.
// Each leg is followed by pure pursuit from the rear axle, slowing for turns and for the
// end of the leg; where the route turns from forwards to reversing (or back) the car
// stops and changes gear. While the car is held (frozen or kinematic) it lets go and
// waits. It reports Arrived when the car stands at the goal, or is held within reach of
// it; Stuck when the car cannot get on (after a few backing-off tries), is held too long,
// runs out of time or is gone. A point with `wait` or `press` is a stop: the car comes to
// a standstill there (or is held near it), stands `wait` seconds, then presses the shown
// button whose path holds `press`, as a player confirms a panel, and drives on; a button
// that never shows is Stuck after maxHeldSeconds. A point with `waitFor` is a signal: the
// car slows near it and stops short of it until that object is active (a green lamp). Put
// it on any object; a route and car in content start it. It heeds the game's PlayerCues as
// a player would: hands off the controls while a cut-scene plays, and a tap on whatever the
// game asks to be pressed (a tutorial's pointer, a ringing phone's answer button).
class Autopilot : public Behaviour {
 public:
  enum class Status { Idle, Driving, Held, Arrived, Stuck };

  Ref<CarController> car;
  std::vector<RoutePoint> route;  // world points; the last is the goal
  Ref<AutopilotRoute> routeFrom;  // or a level's route (taken when `route` is empty)
  float cruiseSpeed = 12.f;       // km/h
  float reachRadius = 2.f;        // m: a point of the route counts as passed this near
  float turnRadius = 1.f;         // m: a point where the direction changes, this near
  float goalRadius = 1.f;         // m: the car's middle this near the goal has arrived
  float stuckSeconds = 4.f;       // pressing on without moving this long: back off
  int maxRecoveries = 4;
  float maxHeldSeconds = 120.f;
  float timeout = 300.f;  // seconds of driving, held time not counted

  std::function<void(Autopilot&)> onFinished;  // once, on Arrived or Stuck
  std::function<void(Autopilot&)> onHeld;      // each time a hold begins

  void Drive(CarController& car, std::vector<RoutePoint> route);
  // Lets go of the controls and stops driving.
  void Stop();

  Status status() const { return status_; }
  bool finished() const { return status_ == Status::Arrived || status_ == Status::Stuck; }
  const std::string& reason() const { return reason_; }  // why it is stuck
  int currentPoint() const { return index_; }
  float drivingTime() const { return driveTime_; }
  // Stopped short of a point whose `waitFor` object is not shown yet.
  bool waiting() const { return waiting_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  void Finish(Status s, std::string why);
  void ReleaseAll();
  void Hold(ControlKind kind, bool down);
  bool LegReverse() const;
  bool Passed(int i, const glm::vec3& pos) const;
  // The point `ahead` metres along the current leg beyond the car, and how far the leg's
  // end is along it.
  glm::vec3 Carrot(const glm::vec3& from, float ahead, float& toEnd) const;
  bool Shift(CarController& c, bool reverse, float dt);
  bool HasStop(int i) const;
  // Stands at the stop of point `stopAt_`; true once its wait and press are done.
  bool Stand(CarController& c, float dt);
  static bool PressButton(const std::string& pathHint);
  void Steer(CarController& c, float want);
  // Point `i` is a signal that still holds the car: not shown, and not yet driven over.
  bool Blocked(int i, const glm::vec3& pos) const;

  std::vector<RoutePoint> active_;
  glm::vec3 start_{0.f};
  Status status_ = Status::Idle;
  std::string reason_;
  int index_ = 0;
  float driveTime_ = 0.f, heldTime_ = 0.f, stuckTime_ = 0.f, shiftTime_ = 0.f;
  float recover_ = 0.f;  // seconds of backing off left
  bool recoverReverse_ = false;
  int recoveries_ = 0;
  bool flipGoal_ = false;  // overshot the goal: come back to it the other way
  bool stopping_ = false;
  int stopAt_ = -1;  // the point whose stop is being made
  int stopsDone_ = 0;  // points before this one have had their stops
  float standTime_ = 0.f;
  bool waiting_ = false;

  // Cues: true while the game asks the player to wait.
  bool FollowCues();
  void Tap(GameObject* widget);
  bool tapDown_ = false;  // a tap's press went in last frame; its release goes in now
  glm::vec2 tapAt_{0.f};
  double nextTap_ = 0;  // real time; a tap that missed is tried again after a pause
};

}  // namespace bl
