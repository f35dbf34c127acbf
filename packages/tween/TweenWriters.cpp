/*
 * Turns a tween's progress into values on transforms, component properties, callbacks and labels.
 * Capture has to run before the first Write: it records the starting state where a writer needs
 * one, and returns false if there is nothing left to move. Write then works out each value from
 * that recorded state, not from the last value written, so frames of uneven length do not add up
 * to drift. Most writers follow `factor`; punch and shake ignore it and shape `raw` themselves. A
 * target that has gone turns Write into a no-op.
 */
#include "packages/tween/TweenWriters.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/UserSettings.h"
#include "engine/ui/Text.h"
#include "packages/tween/TextReveal.h"

namespace bl {
namespace {
// A handle may still resolve while its object waits to be destroyed, so the flag is checked as
// well as the pointer.
bool Live(const GameObject* go) { return go && !go->pendingDestroy(); }

// `local` matters for position only, as scale is read locally either way. Rotation gives zero
// because it is kept as a quaternion, read by ReadRotation.
glm::vec3 ReadChannel(Transform& t, MotionChannel ch, bool local) {
  switch (ch) {
    case MotionChannel::Position:
      return local ? t.localPosition() : t.position();
    case MotionChannel::Scale:
      return t.localScale();
    case MotionChannel::Rotation:
      break;
  }
  return glm::vec3(0);
}

// For position and scale `v` is the final value; for rotation it is an Euler offset applied to
// `baseRotation`, which the other two channels ignore.
void WriteChannel(Transform& t, MotionChannel ch, bool local, const glm::vec3& v,
                  const glm::quat& baseRotation) {
  switch (ch) {
    case MotionChannel::Position:
      if (local) {
        t.SetLocalPosition(v);
      } else {
        t.SetPosition(v);
      }
      break;
    case MotionChannel::Scale:
      t.SetLocalScale(v);
      break;
    case MotionChannel::Rotation:
      // Offsets turn about the object's own axes from where it began.
      if (local) {
        t.SetLocalRotation(baseRotation * Transform::Euler(v));
      } else {
        t.SetRotation(baseRotation * Transform::Euler(v));
      }
      break;
  }
}

glm::quat ReadRotation(Transform& t, bool local) {
  return local ? t.localRotation() : t.rotation();
}
}  // namespace

// A Float of 0.5 wanted as a Color becomes (0.5, 0.5, 0.5, 1). Pairs not handled below keep their
// four numbers and change only the kind.
PropertyValue CoerceProperty(const PropertyValue& value, PropertyValue::Kind want) {
  using K = PropertyValue::Kind;
  if (value.kind == want) return value;
  PropertyValue out = value;
  out.kind = want;
  if (value.kind == K::Float && want != K::Float) {
    out.v = glm::vec4(value.v.x);
    if (want == K::Color) out.v.w = 1.f;
  } else if (want == K::Color && value.kind == K::Vec3) {
    out.v.w = 1.f;
  }
  return out;
}

// Finds the owner by trying to read the property from each component in order, so a component
// without it is simply passed over. An empty `componentType` accepts every type.
Component* FindPropertyOwner(GameObject& go, std::string_view property,
                             std::string_view componentType) {
  PropertyValue probe;
  for (auto& c : go.components()) {
    if (c->pendingDestroy()) continue;
    if (!componentType.empty() && componentType != c->typeName()) continue;
    if (c->GetProperty(property, probe)) return c.get();
  }
  return nullptr;
}

// Property

PropertyWriter::PropertyWriter(Component* owner, std::string property, PropertyValue end, Mode mode,
                               glm::bvec4 mask)
    : owner_(owner), property_(std::move(property)), end_(end), mode_(mode), mask_(mask) {}

GameObject* PropertyWriter::target() const {
  Component* c = owner_.get();
  if (!c) return nullptr;
  return c->gameObject();
}

// The kind the component reports decides the shape of both ends, so conversion comes before the
// arithmetic. By mode replaces the offset in `end_` with an absolute target, so capturing the same
// writer again would add the start a second time.
bool PropertyWriter::Capture() {
  Component* c = owner_.get();
  if (!c) return false;
  PropertyValue now;
  if (!c->GetProperty(property_, now)) return false;
  end_ = CoerceProperty(end_, now.kind);
  if (mode_ == Mode::FromTo) {
    start_ = CoerceProperty(start_, now.kind);
  } else {
    start_ = now;
  }
  if (mode_ == Mode::By) end_.v = start_.v + end_.v;
  // Swapped last, because By needs the real start to find its end: start 3 by 2 gives 3 to 5,
  // which reversed plays 5 to 3.
  if (reversed_) std::swap(start_, end_);
  return true;
}

void PropertyWriter::Write(float factor, float) {
  Component* c = owner_.get();
  if (!c) return;
  PropertyValue v = start_;
  // `factor` is not clamped, so an ease that overshoots carries through: 0 to 10 at 1.1 writes 11.
  glm::vec4 tweened = start_.v + (end_.v - start_.v) * factor;
  if (glm::all(mask_)) {
    v.v = tweened;
  } else {
    // Read afresh on each write so changes made elsewhere to the unmasked channels survive. With
    // only x masked in, -2000 to 100 at 0.5 writes x = -950 and leaves y as it is now.
    c->GetProperty(property_, v);
    for (int i = 0; i < 4; ++i) {
      if (mask_[i]) v.v[i] = tweened[i];
    }
  }
  c->SetProperty(property_, v);
}

// Group

GroupWriter::GroupWriter(GameObject* go, std::vector<std::unique_ptr<TweenWriter>> parts)
    : go_(go), parts_(std::move(parts)) {}

bool GroupWriter::Capture() {
  // The filter does the capturing: each part is captured once, and one that cannot start is
  // dropped for good. The group fails only when no part is left.
  std::erase_if(parts_, [](auto& p) { return !p->Capture(); });
  return !parts_.empty();
}

void GroupWriter::Write(float factor, float raw) {
  for (auto& p : parts_) {
    // Parts can lose their targets separately, for instance when one child is destroyed, and the
    // rest carry on.
    if (p->target()) p->Write(factor, raw);
  }
}

// Rotation

RotationWriter::RotationWriter(GameObject* go, glm::vec3 degrees, Mode mode, bool local)
    : go_(go), degrees_(degrees), mode_(mode), local_(local) {}

bool RotationWriter::Capture() {
  GameObject* go = go_.get();
  if (!Live(go)) return false;
  start_ = ReadRotation(go->transform(), local_);
  end_ = mode_ == Mode::To ? Transform::Euler(degrees_) : start_ * Transform::Euler(degrees_);
  if (reversed_) {
    std::swap(start_, end_);
    // In By mode Write uses `degrees_` and not `end_`, so the sign must flip with the swap: a 90
    // degree turn about y begins at 90 and unwinds by -90 * factor.
    degrees_ = -degrees_;
  }
  return true;
}

void RotationWriter::Write(float factor, float) {
  GameObject* go = go_.get();
  if (!Live(go)) return;
  glm::quat q;
  if (mode_ == Mode::To) {
    q = glm::slerp(start_, end_, factor);
  } else {
    // Through the Euler offset itself, so a turn by 360 degrees goes all the way round.
    q = start_ * Transform::Euler(degrees_ * factor);
  }
  if (local_) {
    go->transform().SetLocalRotation(q);
  } else {
    go->transform().SetRotation(q);
  }
}

// Punch

PunchWriter::PunchWriter(GameObject* go, MotionChannel channel, glm::vec3 amount, bool local,
                         float swings)
    : go_(go), channel_(channel), amount_(amount), local_(local), swings_(swings) {}

bool PunchWriter::Capture() {
  GameObject* go = go_.get();
  if (!Live(go)) return false;
  base_ = ReadChannel(go->transform(), channel_, local_);
  baseRotation_ = ReadRotation(go->transform(), local_);
  return true;
}

void PunchWriter::Write(float, float raw) {
  GameObject* go = go_.get();
  if (!Live(go)) return;
  glm::vec3 offset = amount_ * PunchCurve(raw, swings_);
  // Rotation passes the bare offset, since WriteChannel combines it with the base rotation. The
  // others add it here: base 2, amount 0.3 and a curve value of 0.5 give 2.15.
  glm::vec3 v = channel_ == MotionChannel::Rotation ? offset : base_ + offset;
  WriteChannel(go->transform(), channel_, local_, v, baseRotation_);
}

// Shake

ShakeWriter::ShakeWriter(GameObject* go, MotionChannel channel, glm::vec3 amount, bool local,
                         float duration, float rate)
    : go_(go),
      channel_(channel),
      amount_(amount),
      local_(local),
      duration_(duration),
      rate_(rate) {}

bool ShakeWriter::Capture() {
  GameObject* go = go_.get();
  if (!Live(go)) return false;
  base_ = ReadChannel(go->transform(), channel_, local_);
  baseRotation_ = ReadRotation(go->transform(), local_);
  // Number of segments: 0.5 s at a rate of 20 gives 10 segments, so 11 knots with 9 random ones
  // between two zeros. The minimum of 2 keeps at least one random knot and keeps the index
  // arithmetic in Write above zero.
  int n = std::clamp(static_cast<int>(std::ceil(duration_ * rate_)), 2, 10000);
  Random& rng = Random::Global();
  knots_.clear();
  knots_.emplace_back(0.f);  // from rest, so a rewound shake sits where it began
  for (int i = 1; i < n; ++i) {
    knots_.emplace_back(rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f));
  }
  knots_.emplace_back(0.f);
  return true;
}

void ShakeWriter::Write(float, float raw) {
  GameObject* go = go_.get();
  if (!Live(go)) return;
  raw = std::clamp(raw, 0.f, 1.f);
  float at = raw * static_cast<float>(knots_.size() - 1);
  // With 11 knots, raw 0.25 gives at = 2.5, halfway between knots 2 and 3. At raw 1 the index is
  // held at 9 with f = 1, so the last knot is reached without reading past the end.
  size_t i = std::min(static_cast<size_t>(at), knots_.size() - 2);
  float f = at - static_cast<float>(i);
  glm::vec3 noise = knots_[i] + (knots_[i + 1] - knots_[i]) * f;
  // Reduced motion: the shake keeps its time (what waits for it still waits) but stays still.
  const float still = UserSettings::Current().reducedMotion ? 0.f : 1.f;
  glm::vec3 offset = amount_ * noise * (1.f - raw) * still;
  glm::vec3 v = channel_ == MotionChannel::Rotation ? offset : base_ + offset;
  WriteChannel(go->transform(), channel_, local_, v, baseRotation_);
}

// Value

ValueWriter::ValueWriter(GameObject* owner, float from, float to,
                         std::function<void(float)> onUpdate)
    : owner_(owner), from_(from), to_(to), onUpdate_(std::move(onUpdate)) {}

void ValueWriter::Write(float factor, float) {
  if (onUpdate_) onUpdate_(from_ + (to_ - from_) * factor);
}

// Text

TextWriter::TextWriter(Text* label, std::string text) : label_(label), to_(std::move(text)) {}

GameObject* TextWriter::target() const {
  Text* t = label_.get();
  if (!t) return nullptr;
  return t->gameObject();
}

bool TextWriter::Capture() {
  Text* t = label_.get();
  if (!t) return false;
  from_ = t->text();
  shown_ = from_;
  return true;
}

void TextWriter::Write(float factor, float) {
  Text* t = label_.get();
  if (!t) return;
  std::string s = RevealText(from_, to_, factor);
  // Many frames reveal no new character, so the label is set only when the string changes, or when
  // something else has altered the label since the last write.
  if (s != shown_ || t->text() != s) {
    shown_ = s;
    t->SetText(std::move(s));
  }
}

}  // namespace bl
