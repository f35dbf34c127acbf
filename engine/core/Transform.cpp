/*
 * Holds an object's position, rotation and scale relative to its parent and derives world values
 * from them on demand. Local setters raise a version number, and the world matrix is rebuilt when
 * the sum of versions up the parent chain differs from the cached one. World setters convert into
 * the parent's space and then go through the local setters, so code that writes the local fields
 * directly must also call Invalidate. Rotations are stored as unit quaternions, with Euler degrees
 * converted on the way in and out.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace bl {
namespace {
constexpr Range kPositionRange = Range::Between(-100000, 100000);
// A hundred full turns either way.
constexpr Range kRotationRange = Range::Between(-36000, 36000);
constexpr Range kScaleRange = Range::Between(-10000, 10000);
// Maps an angle to 0 up to 360: -90 becomes 270. A tiny negative such as -0.00001 would round to
// 360 after the addition, so values that close to a full turn become 0.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 359.9999f) r = 0.f;
  return r;
}
}  // namespace

glm::quat Transform::Euler(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  // Yaw * pitch * roll: roll about z first, then pitch about x, then yaw about y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Inverse of Euler, read from the rotation matrix. Pitch comes from asin and lies within 90
// degrees of level, so other angles for the same rotation may come back: (100, 0, 0) returns as
// about (80, 180, 180).
glm::vec3 Transform::ToEuler(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes matrices by column first.
  auto R = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the value slightly past 1, where asin gives NaN.
  float sx = std::clamp(-R(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Looking straight up or down, yaw and roll turn about the same axis and cannot be told apart.
    // Roll is set to 0 and yaw takes the whole turn: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0.f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

void Transform::Invalidate() { ++localVersion_; }

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  Invalidate();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  Invalidate();
}
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Euler(d)); }

// With local versions 3 here and 5 on the parent the sum is 8; moving the parent makes it 9, so
// children notice without being told.
uint64_t Transform::version() const {
  uint64_t v = 0;
  for (const GameObject* g = gameObject(); g; g = g->parent()) {
    v += g->transform().localVersion_;
  }
  return v;
}

// The returned reference is to the cache, whose contents change when the matrix is next rebuilt.
const glm::mat4& Transform::localToWorld() const {
  uint64_t v = version();
  if (v != cachedVersion_) {
    // Applied right to left: scale, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.f), localScale_);
    if (auto* p = parent()) {
      world_ = p->localToWorld() * local;
    } else {
      world_ = local;
    }
    cachedVersion_ = v;
  }
  return world_;
}

// Computed anew on each call. It needs a nonzero scale on every axis up the chain, or there is no
// inverse.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

// Multiplies the quaternions up the chain instead of reading the matrix, where scale would distort
// the result.
glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (auto* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

// A per-axis product that ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about z still reports 2 on x, though its x axis lies along the parent's y.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (auto* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& w) {
  if (auto* p = parent()) {
    SetLocalPosition(glm::vec3(p->worldToLocal() * glm::vec4(w, 1.f)));
  } else {
    SetLocalPosition(w);
  }
}

void Transform::SetRotation(const glm::quat& w) {
  if (auto* p = parent()) {
    // World rotation is parent times local, so the parent's part is removed from the left: a
    // parent yaw of 90 and a wanted 120 give a local 30.
    SetLocalRotation(glm::inverse(p->rotation()) * w);
  } else {
    SetLocalRotation(w);
  }
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Euler(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.f));
}
// Applies rotation alone, so length is kept; TransformPoint also applies scale and translation.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta follows the object's own axes but is not scaled.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& d, bool worldSpace) {
  glm::quat q = Euler(d);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // An up vector parallel to the direction leaves roll undefined. For a target straight overhead
  // with up (0, 1, 0), z is used instead.
  glm::vec3 upv = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f
                      ? glm::vec3(0, 0, 1)
                      : worldUp;
  // quatLookAt looks down -z; our forward is +z.
  SetRotation(glm::quatLookAtLH(dir, upv));
}

Transform* Transform::parent() const {
  auto* p = gameObject()->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool stays) {
  gameObject()->SetParent(p ? p->gameObject() : nullptr, stays);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& ch = gameObject()->children();
  // An index out of range gives null.
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[index]->transform();
}

int Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int i) { gameObject()->SetSiblingIndex(i); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  auto* g = gameObject()->FindChild(path);
  return g ? &g->transform() : nullptr;
}

void Transform::Reflect(Reflector& r) {
  glm::vec3 p = localPosition_;
  glm::vec3 e = localEulerAngles();
  glm::vec3 s = localScale_;
  // Far enough for any level, near enough that physics and the camera stay finite.
  r.field("position", p, kPositionRange).field("rotation", e, kRotationRange).field("scale", s, kScaleRange);
  if (r.reading()) {
    SetLocalPosition(p);
    // Converting to Euler angles and back is not exact, so data without a rotation leaves the
    // stored quaternion untouched.
    if (r.has("rotation")) SetLocalEulerAngles(e);
    SetLocalScale(s);
  }
}

// Angles read back wrapped: -90 set through SetProperty returns as about 270.
bool Transform::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "localPosition") out = PropertyValue::Vec3(localPosition_);
  else if (name == "localScale") out = PropertyValue::Vec3(localScale_);
  else if (name == "localEulerAngles") out = PropertyValue::Vec3(localEulerAngles());
  else if (name == "position") out = PropertyValue::Vec3(position());
  else return false;
  return true;
}

// An unknown name returns false and changes nothing.
bool Transform::SetProperty(std::string_view name, const PropertyValue& v) {
  if (name == "localPosition") SetLocalPosition(v.asVec3());
  else if (name == "localScale") SetLocalScale(v.asVec3());
  else if (name == "localEulerAngles") SetLocalEulerAngles(v.asVec3());
  else if (name == "position") SetPosition(v.asVec3());
  else return false;
  return true;
}

}  // namespace bl
