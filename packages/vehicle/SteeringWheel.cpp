/*
 * Turns finger movement round a widget's middle into a clamped angle in degrees, which gives both
 * the widget's rotation and the steering value. Pointer events change the angle through TurnTo,
 * and Update winds it back towards zero only while no finger is held. Shown gates the steering
 * value, the letting go of fingers and the search through a static list that each wheel joins when
 * attached.
 */
#include "packages/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace bl {
namespace {
std::vector<Ref<SteeringWheel>>& All() {
  static std::vector<Ref<SteeringWheel>> all;
  return all;
}
// Closer to the middle than this, the pointer's angle jumps about: it turns nothing.
constexpr float kDeadRadius = 8.f;
}  // namespace

SteeringWheel* SteeringWheel::Find() {
  auto& all = All();
  // Wheels do not leave the list themselves, so references that have gone null are dropped before
  // the loop dereferences them.
  std::erase_if(all, [](const Ref<SteeringWheel>& r) { return !r; });
  for (auto& r : all) {
    if (r->Shown()) return r.get();
  }
  return nullptr;
}

bool SteeringWheel::Shown() const {
  if (!isActiveAndEnabled()) return false;
  auto* g = gameObject()->GetComponent<Graphic>();
  return !g || g->enabled();
}

float SteeringWheel::input() const {
  if (!Shown() || maximumSteeringAngle <= 0.f) return 0.f;
  return std::clamp(angle_ / maximumSteeringAngle, -1.f, 1.f);
}

void SteeringWheel::OnAttached() { All().push_back(this); }

bool SteeringWheel::Centre(glm::vec2& out) const {
  UIPlacement p;
  if (!UILayout::Placement(*gameObject(), p) || p.degenerate()) return false;
  glm::vec2 pivot(0.5f);
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) pivot = rt->pivot;
  out = p.ToScreen(p.size * pivot);
  return true;
}

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
  if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end()) {
    pointers_.push_back(e.pointerId);
  }
  // With no last angle, the first touch only records where it landed, so the wheel does not jump
  // to the finger.
  haveLast_ = false;
  TurnTo(e);
}

void SteeringWheel::OnDrag(const PointerEventData& e) { TurnTo(e); }

void SteeringWheel::TurnTo(const PointerEventData& e) {
  if (pointers_.empty() || e.pointerId != pointers_.front()) return;  // the first finger steers
  glm::vec2 centre;
  if (!Centre(centre)) {
    // Off any canvas (tests, tools): a sideways drag turns it.
    angle_ = std::clamp(angle_ + e.delta.x * 0.5f, -maximumSteeringAngle, maximumSteeringAngle);
    Show();
    return;
  }
  glm::vec2 d = e.position - centre;
  if (glm::length(d) < kDeadRadius) {
    haveLast_ = false;
    return;
  }
  float a = glm::degrees(std::atan2(d.y, d.x));
  if (haveLast_) {
    // The remainder takes the short way round: from 179 to -179 degrees the raw difference is
    // -358, which becomes 2.
    float delta = std::remainder(a - lastPointerAngle_, 360.f);
    // Screen angles grow anticlockwise; the wheel's angle grows clockwise.
    angle_ = std::clamp(angle_ - delta, -maximumSteeringAngle, maximumSteeringAngle);
  }
  lastPointerAngle_ = a;
  haveLast_ = true;
  Show();
}

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
  std::erase(pointers_, e.pointerId);
  // The next finger in the list may take over from elsewhere on the rim, so its first move must
  // only set a new reference.
  haveLast_ = false;
}

void SteeringWheel::Update() {
  if (!Shown()) pointers_.clear();  // hidden under a finger: let go
  if (!pointers_.empty() || angle_ == 0.f) return;
  float step = returnSpeed * Time::deltaTime();
  // Clamping at zero makes the return end on exactly 0, which the equality test above relies on to
  // stop.
  angle_ = angle_ > 0.f ? std::max(0.f, angle_ - step) : std::min(0.f, angle_ + step);
  Show();
}

void SteeringWheel::OnDisable() {
  pointers_.clear();
  haveLast_ = false;
  angle_ = 0.f;
  Show();
}

void SteeringWheel::Show() {
  glm::vec3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({e.x, e.y, -angle_});  // a clockwise turn on screen
}

void SteeringWheel::Reflect(Reflector& r) {
  r.field("maximumSteeringAngle", maximumSteeringAngle, Range::Above(0, 3600)).field("returnSpeed", returnSpeed, Range::Between(0, 100000));
}

}  // namespace bl
