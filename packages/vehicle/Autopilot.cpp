#include "packages/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerCues.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayout.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"

namespace bl {
namespace {

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(a - b)); }

constexpr float kBraking = 1.2f;  // m/s², how gently it slows for the end of a leg
constexpr float kCreep = 3.f;     // km/h, the slowest it drives on purpose
constexpr float kSignalSpeed = 9.f;     // km/h, approaching a signal
constexpr float kSignalCaution = 14.f;  // m before a signal's point

}  // namespace

void Autopilot::Drive(CarController& c, std::vector<RoutePoint> points) {
  car = &c;
  active_ = std::move(points);
  start_ = c.transform().position();
  index_ = 0;
  driveTime_ = heldTime_ = stuckTime_ = shiftTime_ = recover_ = 0.f;
  recoveries_ = 0;
  flipGoal_ = stopping_ = waiting_ = false;
  stopAt_ = -1;
  stopsDone_ = 0;
  standTime_ = 0.f;
  reason_.clear();
  if (active_.empty()) {
    Finish(Status::Stuck, "the route is empty");
    return;
  }
  status_ = Status::Driving;
}

void Autopilot::Stop() {
  ReleaseAll();
  status_ = Status::Idle;
}

void Autopilot::Start() {
  if (status_ != Status::Idle || !car) return;
  if (route.empty()) {
    if (AutopilotRoute* r = routeFrom.get()) route = r->WorldPoints();
  }
  if (!route.empty()) Drive(*car, route);
}

void Autopilot::OnDisable() {
  if (status_ == Status::Driving || status_ == Status::Held) ReleaseAll();
}

void Autopilot::Finish(Status s, std::string why) {
  ReleaseAll();
  if (CarController* c = car.get(); c && s == Status::Arrived) c->Press(ControlKind::Brake, false);
  status_ = s;
  reason_ = std::move(why);
  std::string who = car ? car->gameObject()->name() : std::string("the car");
  if (s == Status::Arrived) {
    Log::Format("Autopilot: '{}' arrived after {:.1f} s", who, driveTime_);
  } else {
    Log::Format("Autopilot: '{}' stuck at point {} of {}: {}", who, index_ + 1, active_.size(), reason_);
  }
  if (onFinished) {
    auto f = onFinished;
    f(*this);
  }
}

void Autopilot::Hold(ControlKind kind, bool down) {
  CarController* c = car.get();
  if (c && c->IsPressed(kind) != down) c->Press(kind, down);
}

void Autopilot::ReleaseAll() {
  for (ControlKind k : {ControlKind::Throttle, ControlKind::Brake, ControlKind::Left,
                        ControlKind::Right, ControlKind::Handbrake}) {
    Hold(k, false);
  }
}

bool Autopilot::LegReverse() const {
  bool r = active_[index_].reverse;
  if (index_ + 1 == static_cast<int>(active_.size()) && flipGoal_) r = !r;
  return r;
}

// Beyond the point along its leg, or near it.
bool Autopilot::Passed(int i, const glm::vec3& pos) const {
  const RoutePoint& p = active_[i];
  bool turn = i + 1 < static_cast<int>(active_.size()) && active_[i + 1].reverse != p.reverse;
  float radius = p.radius > 0.f ? p.radius : (turn ? turnRadius : reachRadius);
  if (FlatDistance(pos, p.position) < radius) return true;
  glm::vec3 from = i > 0 ? active_[i - 1].position : start_;
  glm::vec2 leg = Flat(p.position - from);
  if (glm::length(leg) < 1e-3f) return true;
  // A turning point must be reached; an ordinary one may be cut past.
  return !turn && glm::dot(Flat(pos - p.position), glm::normalize(leg)) > 0.f;
}

glm::vec3 Autopilot::Carrot(const glm::vec3& from, float ahead, float& toEnd) const {
  // The leg: from the previous point through the points driven the same way.
  std::vector<glm::vec3> path{index_ > 0 ? active_[index_ - 1].position : start_};
  bool dir = active_[index_].reverse;
  for (int i = index_; i < static_cast<int>(active_.size()); ++i) {
    if (active_[i].reverse != dir) break;
    path.push_back(active_[i].position);
  }
  // The nearest place on it to `from`.
  size_t best = 0;
  float bestT = 0.f, bestD = 1e30f;
  for (size_t s = 0; s + 1 < path.size(); ++s) {
    glm::vec2 a = Flat(path[s]), b = Flat(path[s + 1]), p = Flat(from);
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    float d = glm::length(a + ab * t - p);
    if (d <= bestD) {
      bestD = d;
      best = s;
      bestT = t;
    }
  }
  glm::vec3 here = path[best] + (path[best + 1] - path[best]) * bestT;
  toEnd = 0.f;
  glm::vec3 at = here;
  for (size_t s = best + 1; s < path.size(); ++s) {
    toEnd += FlatDistance(at, path[s]);
    at = path[s];
  }
  // Aim `ahead` further on, past the end along the last segment's line, so that the car
  // comes to the end lined up with it (square in a bay, straight at a turning point).
  glm::vec3 last = path.back(), before = path[path.size() - 2];
  glm::vec2 tail = Flat(last - before);
  if (glm::length(tail) > 1e-3f) tail = glm::normalize(tail);
  float left = ahead;
  at = here;
  for (size_t s = best + 1; s < path.size(); ++s) {
    float seg = FlatDistance(at, path[s]);
    if (seg >= left) return at + (path[s] - at) * (left / seg);
    left -= seg;
    at = path[s];
  }
  return last + glm::vec3(tail.x, 0.f, tail.y) * left;
}

bool Autopilot::Shift(CarController& c, bool reverse, float dt) {
  if (c.isReverse() == reverse) {
    shiftTime_ = 0.f;
    return true;
  }
  Hold(ControlKind::Throttle, false);
  Hold(ControlKind::Left, false);
  Hold(ControlKind::Right, false);
  if (std::abs(c.speed()) > 1.f) {
    Hold(ControlKind::Brake, true);
    return false;
  }
  Hold(ControlKind::Brake, false);
  if (shiftTime_ == 0.f) {
    c.ChangeGear();  // the gear control, as the player taps it
  } else if (shiftTime_ > 0.5f) {
    c.SetGear(reverse);  // the control did nothing (hidden, or busy): select directly
  }
  shiftTime_ += dt;
  return false;
}

void Autopilot::Steer(CarController& c, float want) {
  float now = c.steerInput();
  bool right = false, left = false;
  if (std::abs(want) >= 0.03f) {
    // The car's steering springs back when let go: hold towards the wanted angle.
    right = want > now + 0.02f || (want > 0.f && now < want);
    left = want < now - 0.02f || (want < 0.f && now > want);
  } else if (std::abs(now) > 0.1f) {
    right = now < 0.f;
    left = now > 0.f;
  }
  Hold(ControlKind::Right, right && !left);
  Hold(ControlKind::Left, left && !right);
}

void Autopilot::Update() {
  if (status_ != Status::Driving && status_ != Status::Held) return;
  CarController* c = car.get();
  if (!c || !c->isActiveAndEnabled()) {
    Finish(Status::Stuck, "the car is gone");
    return;
  }
  if (FollowCues()) return;
  float dt = Time::deltaTime();
  if (dt <= 0.f) return;
  glm::vec3 pos = c->transform().position();
  const RoutePoint& goal = active_.back();
  float toGoal = FlatDistance(pos, goal.position);
  float goalReach = goal.radius > 0.f ? goal.radius : goalRadius;

  int last = static_cast<int>(active_.size()) - 1;
  // Held short of a stop (a zone that freezes the car and asks for its button): make it here.
  if (c->isHeld() && stopAt_ < 0 && index_ < last && index_ >= stopsDone_ && HasStop(index_) &&
      FlatDistance(pos, active_[index_].position) <= std::max(reachRadius * 4.f, 8.f)) {
    stopAt_ = index_;
    standTime_ = 0.f;
  }
  if (stopAt_ >= 0) {
    if (!Stand(*c, dt)) return;
    index_ = stopAt_ + 1;
    stopsDone_ = index_;
    stopAt_ = -1;
  }
  if (c->isHeld()) {
    ReleaseAll();
    if (status_ != Status::Held) {
      status_ = Status::Held;
      heldTime_ = 0.f;
      if (onHeld) onHeld(*this);
    }
    heldTime_ += dt;
    if (toGoal <= std::max(goalReach * 3.f, 3.f)) {
      Finish(Status::Arrived, {});
    } else if (heldTime_ > maxHeldSeconds) {
      Finish(Status::Stuck, "held too long");
    }
    return;
  }
  status_ = Status::Driving;
  driveTime_ += dt;
  if (driveTime_ > timeout) {
    Finish(Status::Stuck, "out of time");
    return;
  }

  while (index_ < last && Passed(index_, pos) && !Blocked(index_, pos)) {
    if (index_ >= stopsDone_ && HasStop(index_)) {
      stopAt_ = index_;
      standTime_ = 0.f;
      return;  // stands from the next frame
    }
    ++index_;
  }
  waiting_ = false;
  float waitAhead = -1.f;    // distance to a signal's line that holds the car
  float signalAhead = -1.f;  // distance to a signal, whatever it shows
  if (index_ < last && active_[index_].waitFor) {
    const RoutePoint& p = active_[index_];
    glm::vec3 from = index_ > 0 ? active_[index_ - 1].position : start_;
    glm::vec2 dir = Flat(p.position - from);
    signalAhead = glm::length(dir) > 1e-3f ? glm::dot(Flat(p.position - pos), glm::normalize(dir))
                                           : 0.f;
    if (Blocked(index_, pos)) {
      if (signalAhead < 0.6f + std::abs(c->speed()) / 3.6f * 0.1f) {
        // At the line: stand on the brake until the signal shows.
        waiting_ = true;
        stuckTime_ = 0.f;
        Hold(ControlKind::Throttle, false);
        Steer(*c, 0.f);
        Hold(ControlKind::Brake, true);
        return;
      }
      waitAhead = signalAhead;
    }
  }
  float kmh = c->speed();
  bool reverse = LegReverse();
  float along = reverse ? -kmh : kmh;

  if (stopping_) {
    Hold(ControlKind::Throttle, false);
    Steer(*c, 0.f);
    Hold(ControlKind::Brake, true);
    if (std::abs(kmh) > 0.3f) return;
    stopping_ = false;
    if (toGoal <= goalReach) {
      Finish(Status::Arrived, {});
      return;
    }
    // Stopped off the goal: if it went by, come back to it the other way.
    glm::vec2 heading = Flat(c->transform().forward()) * (reverse ? -1.f : 1.f);
    if (glm::dot(Flat(goal.position - pos), heading) < 0.f) {
      flipGoal_ = !flipGoal_;
      if (++recoveries_ > maxRecoveries) {
        Finish(Status::Stuck, "cannot reach the goal");
        return;
      }
    }
    Hold(ControlKind::Brake, false);
    return;
  }

  if (recover_ > 0.f) {
    recover_ -= dt;
    if (Shift(*c, recoverReverse_, dt)) {
      Steer(*c, 0.f);
      Hold(ControlKind::Brake, false);
      Hold(ControlKind::Throttle, true);
    }
    return;
  }
  if (!Shift(*c, reverse, dt)) return;

  // Pure pursuit from the rear axle (it moves along the car's heading either way).
  float ahead = std::clamp(2.5f + 0.5f * std::abs(kmh) / 3.6f, 2.5f, 7.f);
  glm::vec3 rear = c->rearAxle();
  float toEnd = 0.f;
  glm::vec3 carrot = Carrot(rear, ahead, toEnd);
  // The rear axle runs behind the car's middle: measure the goal from the middle.
  if (index_ == last) {
    Carrot(c->transform().position(), ahead, toEnd);
    if (toEnd <= 0.02f + along / 3.6f * 0.06f + along * along / (3.6f * 3.6f * 12.f)) {
      stopping_ = true;
      return;
    }
  }
  glm::vec3 local = glm::inverse(c->transform().rotation()) * (carrot - rear);
  float lx = local.x, lz = reverse ? -local.z : local.z;
  float dist = std::max(std::sqrt(lx * lx + lz * lz), 0.5f);
  float alpha = std::atan2(lx, lz);
  float wheelbase = glm::length(c->transform().position() - rear) * 2.f;
  float delta = std::abs(alpha) >= glm::half_pi<float>()
                    ? std::copysign(glm::half_pi<float>(), alpha)
                    : std::atan(2.f * wheelbase * std::sin(alpha) / dist);
  float maxSteer = std::max(c->currentMaxSteerAngle(), 1.f);
  float want = std::clamp(glm::degrees(delta) / maxSteer, -1.f, 1.f);
  Steer(*c, want);

  // Speed: cruise, slower in turns, and down to a crawl at the end of the leg.
  float limit = active_[index_].speed > 0.f ? active_[index_].speed : cruiseSpeed;
  if (reverse) limit = std::min(limit, cruiseSpeed * 0.6f);
  limit *= 1.f - 0.5f * std::abs(want);
  float stopIn = std::sqrt(2.f * kBraking * std::max(toEnd - 0.3f, 0.f)) * 3.6f;
  if (waitAhead >= 0.f) {
    stopIn = std::min(stopIn, std::sqrt(2.f * kBraking * std::max(waitAhead - 0.6f, 0.f)) * 3.6f);
  }
  // Near a signal, slow enough to stop at its line should it change.
  if (signalAhead >= 0.f && signalAhead < kSignalCaution) limit = std::min(limit, kSignalSpeed);
  float target = std::max(std::min(limit, stopIn), kCreep);
  bool gas = along < target - 1.f;
  bool brake = along > target + 2.f || along < -1.f;
  Hold(ControlKind::Throttle, gas && !brake);
  Hold(ControlKind::Brake, brake);

  // Pressing on without getting anywhere: back off a little and try again.
  if (gas && std::abs(kmh) < 0.8f) {
    stuckTime_ += dt;
  } else {
    stuckTime_ = std::max(0.f, stuckTime_ - dt);
  }
  if (stuckTime_ > stuckSeconds) {
    stuckTime_ = 0.f;
    if (++recoveries_ > maxRecoveries) {
      Finish(Status::Stuck, "the car cannot get on");
      return;
    }
    recover_ = 1.5f;
    recoverReverse_ = !reverse;
  }
}

bool Autopilot::Blocked(int i, const glm::vec3& pos) const {
  const RoutePoint& p = active_[static_cast<size_t>(i)];
  if (!p.waitFor || p.waitFor->activeInHierarchy()) return false;
  glm::vec3 from = i > 0 ? active_[static_cast<size_t>(i) - 1].position : start_;
  glm::vec2 leg = Flat(p.position - from);
  if (glm::length(leg) < 1e-3f) return true;
  // Already over the line: going on is safer than stopping in the junction.
  return glm::dot(Flat(p.position - pos), glm::normalize(leg)) > -0.5f;
}

bool Autopilot::HasStop(int i) const {
  const RoutePoint& p = active_[static_cast<size_t>(i)];
  return p.wait > 0.f || !p.press.empty();
}

bool Autopilot::Stand(CarController& c, float dt) {
  const RoutePoint& p = active_[static_cast<size_t>(stopAt_)];
  Hold(ControlKind::Throttle, false);
  Steer(c, 0.f);
  if (!c.isHeld()) {
    Hold(ControlKind::Brake, true);
    if (std::abs(c.speed()) > 0.3f) return false;
  }
  standTime_ += dt;
  if (standTime_ < p.wait) return false;
  if (!p.press.empty() && !PressButton(p.press)) {
    if (standTime_ - p.wait > maxHeldSeconds) Finish(Status::Stuck, "no button \"" + p.press + "\" to press");
    return false;
  }
  Hold(ControlKind::Brake, false);
  return true;
}

bool Autopilot::PressButton(const std::string& pathHint) {
  const auto& roots = Engine::Current().world().roots();
  std::vector<GameObject*> stack(roots.begin(), roots.end());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy()) continue;
    for (GameObject* child : go->children()) stack.push_back(child);
    auto* b = go->GetComponent<Button>();
    if (!b || !b->IsInteractable() || go->path().find(pathHint) == std::string::npos) continue;
    Log::Format("Autopilot: pressing '{}'", go->path());
    b->Click();
    return true;
  }
  return false;
}

void Autopilot::Reflect(Reflector& r) {
  r.field("car", car).field("route", route).field("routeFrom", routeFrom);
  r.field("cruiseSpeed", cruiseSpeed, Range::Between(0, 500)).field("reachRadius", reachRadius, Range::Above(0, 1000));
  r.field("turnRadius", turnRadius, Range::Above(0, 1000)).field("goalRadius", goalRadius, Range::Above(0, 1000));
  r.field("stuckSeconds", stuckSeconds, Range::Above(0, 3600)).field("maxRecoveries", maxRecoveries, Range::Between(0, 1000));
  r.field("maxHeldSeconds", maxHeldSeconds, Range::Between(0, 3600)).field("timeout", timeout, Range::Between(0, 100000));
  r.op("Stop", this, &Autopilot::Stop);
}

}  // namespace bl

namespace bl {

bool Autopilot::FollowCues() {
  Engine& engine = Engine::Current();
  if (tapDown_) {
    tapDown_ = false;
    engine.input().Push({.type = InputEvent::Type::PointerUp, .position = tapAt_});
  }
  PlayerCues* cues = engine.FindExtension<PlayerCues>();
  if (!cues) return false;
  if (GameObject* w = cues->pressWanted(); w && Time::unscaledTime() >= nextTap_) {
    nextTap_ = Time::unscaledTime() + 1.0;
    Tap(w);
  }
  if (!cues->waiting()) return false;
  // Nothing to do while the story plays; none of it counts as time spent driving.
  ReleaseAll();
  stuckTime_ = 0.f;
  return true;
}

// A press and a release on the widget's middle, through the input like a finger's, so it
// reaches whatever is on top there; a widget on no canvas is clicked directly.
void Autopilot::Tap(GameObject* widget) {
  UIPlacement at;
  if (UILayout::Placement(*widget, at) && !at.degenerate()) {
    tapAt_ = at.ToScreen(at.size * 0.5f);
    tapDown_ = true;
    Log::Format("Autopilot: tapping '{}'", widget->path());
    Engine::Current().input().Push({.type = InputEvent::Type::PointerDown, .position = tapAt_});
  } else if (auto* b = widget->GetComponent<Button>()) {
    Log::Format("Autopilot: pressing '{}'", widget->path());
    b->Click();
  }
}

}  // namespace bl
