/*
 * Turns each public Tween call into one entry in TweenSystem. The call checks its object, works
 * out end values and the axes to write, builds a TweenWriter for them, and Launch bundles that
 * with timing, name and completion calls. The short overloads fill a TweenArgs and go through the
 * full form, so checks and defaults live in one place. Nothing here advances a tween: the returned
 * handle carries just the id that Stop and IsRunning pass back to the system.
 */
#include "packages/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "packages/tween/TweenSystem.h"
#include "packages/tween/TweenWriters.h"

namespace bl {
namespace {

// Kinds that replace each other on one object; 0 (ValueTo) never does.
enum Kind : int {
  // These numbers are compared as plain ints in Entry::kind, so a new kind needs its own value,
  // and 0 stays reserved for tweens that may run side by side.
  kValue = 0,
  kMoveTo,
  kMoveFrom,
  kMoveBy,
  kScaleTo,
  kScaleFrom,
  kRotateTo,
  kRotateBy,
  kPunchPosition,
  kPunchRotation,
  kPunchScale,
  kShakePosition,
  kShakeRotation,
  kShakeScale,
  kColorTo,
  kFadeTo,
};

// Punch swings and shake jitter of the hash-parameter style.
constexpr float kPunchSwingsPerSecond = 6.f;
constexpr float kShakeRate = 20.f;

// Maps the loop type to a count and a mode, where -1 loops means without end. The ease is copied
// even when `eased` is false; the flag is what tells the system to leave it out for punches and
// shakes.
TweenTiming TimingOf(const TweenArgs& a, bool eased) {
  TweenTiming t;
  t.duration = a.time;
  t.delay = a.delay;
  t.ease = a.easetype;
  t.eased = eased;
  t.ignoreTimeScale = a.ignoretimescale;
  switch (a.looptype) {
    case LoopType::none:
      t.loops = 1;
      break;
    case LoopType::loop:
      t.loops = -1;
      t.loopMode = LoopMode::Restart;
      break;
    case LoopType::pingPong:
      t.loops = -1;
      t.loopMode = LoopMode::PingPong;
      break;
  }
  return t;
}

// The common end of every start in this file. It takes ownership of the writer and moves the whole
// entry into the system, so `e` must not be touched after Add.
TweenHandle Launch(GameObject* go, const TweenArgs& a, int kind, bool eased,
                   std::unique_ptr<TweenWriter> writer) {
  auto e = std::make_unique<TweenSystem::Entry>();
  e->object = go;
  e->kind = kind;
  e->name = a.name;
  e->timing = TimingOf(a, eased);
  e->writer = std::move(writer);
  e->oncomplete = a.oncomplete;
  e->oncompleteAction = a.oncompleteAction;
  return TweenHandle{TweenSystem::Get().Add(std::move(e))};
}

// Must pass before anything dereferences `go`: the helpers below call go->transform() and
// go->components() without a check of their own. An object already marked for destruction is
// refused like a null one.
bool Usable(GameObject* go, const char* what) {
  if (go && !go->pendingDestroy()) return true;
  Log::Format("Tween.{}: no object to tween", what);
  return false;
}

// A target vector: the given one (or `base`), with single axes laid over it. `mask`
// says which axes were named.
glm::vec3 Target(const TweenArgs& a, const std::optional<glm::vec3>& given, glm::vec3 base,
                 glm::bvec4& mask) {
  // For an object at (1, 2, 3) and just .x = 5, this gives v = (5, 2, 3) and a mask with x alone
  // set. A given vector sets all three axes first. With neither, v is `base` and the mask is
  // empty.
  glm::vec3 v = given.value_or(base);
  bool all = given.has_value();
  mask = glm::bvec4(all, all, all, false);
  if (a.x) v.x = *a.x, mask.x = true;
  if (a.y) v.y = *a.y, mask.y = true;
  if (a.z) v.z = *a.z, mask.z = true;
  return v;
}

// The amount of a relative tween; axes it leaves at 0 are not written.
glm::vec3 Amount(const TweenArgs& a, glm::bvec4* mask = nullptr) {
  glm::vec3 v = a.amount;
  if (a.x) v.x = *a.x;
  if (a.y) v.y = *a.y;
  if (a.z) v.z = *a.z;
  // `a.y` here asks whether the axis was named, not whether it is nonzero. So amount (3, 0, 0)
  // with .y = 0 masks x and y, while z stays free for other tweens.
  if (mask) *mask = glm::bvec4(v.x != 0 || a.x, v.y != 0 || a.y, v.z != 0 || a.z, false);
  return v;
}

// Local and world moves share one kind, so a local MoveTo still replaces a world MoveTo on the
// same object.
const char* PositionProperty(const TweenArgs& a) {
  return a.islocal ? "localPosition" : "position";
}

// `end` is a target in Mode::To but an offset in Mode::By. The writer points straight at the
// object's Transform.
std::unique_ptr<TweenWriter> TransformWriter(GameObject* go, const char* property, glm::vec3 end,
                                             PropertyWriter::Mode mode, glm::bvec4 mask) {
  return std::make_unique<PropertyWriter>(&go->transform(), property, PropertyValue::Vec3(end),
                                          mode, mask);
}

TweenHandle ToTween(GameObject* go, const TweenArgs& a, int kind, const char* property,
                    const std::optional<glm::vec3>& given) {
  PropertyValue now;
  // The current value fills in just the axes that were not named, and the mask keeps those from
  // being written. That is why reading it now, before any delay has passed, does no harm; the real
  // start value is taken later.
  go->transform().GetProperty(property, now);
  glm::bvec4 mask;
  glm::vec3 end = Target(a, given, now.asVec3(), mask);
  return Launch(go, a, kind, true,
                TransformWriter(go, property, end, PropertyWriter::Mode::To, mask));
}

TweenHandle FromTween(GameObject* go, const TweenArgs& a, int kind, const char* property,
                      const std::optional<glm::vec3>& given) {
  Transform& t = go->transform();
  PropertyValue now;
  t.GetProperty(property, now);
  // Must be read before SetProperty below, or the tween would end at the start position it was
  // given. With the object at (0, 0, 0) and .x = -2000, it jumps to (-2000, 0, 0) and then runs as
  // an ordinary To tween back to x = 0.
  glm::vec3 back = now.asVec3();
  glm::bvec4 mask;
  glm::vec3 from = Target(a, given, back, mask);
  // Jump to the start at once: the object waits there through any delay.
  t.SetProperty(property, PropertyValue::Vec3(from));
  return Launch(go, a, kind, true,
                TransformWriter(go, property, back, PropertyWriter::Mode::To, mask));
}

// Adds one writer per component that answers to "color", the object's own first and then its
// children's, depth first. Components about to be destroyed are passed over. `probe` only tests
// that the property exists; its value is not used.
void CollectColoured(GameObject* go, bool children, std::vector<std::unique_ptr<TweenWriter>>& out,
                     const PropertyValue& end, glm::bvec4 mask) {
  PropertyValue probe;
  for (auto& c : go->components()) {
    if (c->pendingDestroy() || dynamic_cast<Transform*>(c.get())) continue;
    if (c->GetProperty("color", probe)) {
      out.push_back(
          std::make_unique<PropertyWriter>(c.get(), "color", end, PropertyWriter::Mode::To, mask));
    }
  }
  if (!children) return;
  // Reached only when children were asked for, so the flag is passed on as true and the whole
  // subtree is covered.
  for (auto* ch : go->children()) CollectColoured(ch, true, out, end, mask);
}

TweenHandle ColourTween(GameObject* go, const TweenArgs& a, int kind, const PropertyValue& end,
                        glm::bvec4 mask) {
  std::vector<std::unique_ptr<TweenWriter>> parts;
  CollectColoured(go, a.includechildren, parts, end, mask);
  // Checked before Launch, so an object without any colour starts nothing and the caller gets an
  // empty handle.
  if (parts.empty()) {
    Log::Format("Tween: '{}' has nothing with a colour", go->name());
    return {};
  }
  // One GroupWriter holds the parts, so however many components change, there is one handle, one
  // timing and one completion call.
  return Launch(go, a, kind, true, std::make_unique<GroupWriter>(go, std::move(parts)));
}

// Leaves the other fields at their defaults, so the short overloads run once, with OutExpo,
// without delay, in world space, and include children for colours.
TweenArgs Quick(float time) {
  TweenArgs a;
  a.time = time;
  return a;
}

}  // namespace

TweenHandle Tween::MoveTo(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "MoveTo")) return {};
  return ToTween(go, a, kMoveTo, PositionProperty(a), a.position);
}
TweenHandle Tween::MoveTo(GameObject* go, const glm::vec3& p, float time) {
  TweenArgs a = Quick(time);
  a.position = p;
  return MoveTo(go, a);
}

TweenHandle Tween::MoveFrom(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "MoveFrom")) return {};
  return FromTween(go, a, kMoveFrom, PositionProperty(a), a.position);
}
TweenHandle Tween::MoveFrom(GameObject* go, const glm::vec3& p, float time) {
  TweenArgs a = Quick(time);
  a.position = p;
  return MoveFrom(go, a);
}

TweenHandle Tween::MoveBy(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "MoveBy")) return {};
  glm::bvec4 mask;
  // The mask limits the move to the axes it uses. MoveBy and MoveTo are different kinds and do not
  // stop each other, so a MoveBy on x can run beside a MoveTo on y.
  glm::vec3 amount = Amount(a, &mask);
  return Launch(go, a, kMoveBy, true,
                TransformWriter(go, PositionProperty(a), amount, PropertyWriter::Mode::By, mask));
}
TweenHandle Tween::MoveBy(GameObject* go, const glm::vec3& amount, float time) {
  TweenArgs a = Quick(time);
  a.amount = amount;
  return MoveBy(go, a);
}

TweenHandle Tween::ScaleTo(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "ScaleTo")) return {};
  // Scale has no world variant here: `islocal` is not read, and ScaleFrom uses the same property.
  return ToTween(go, a, kScaleTo, "localScale", a.scale);
}
TweenHandle Tween::ScaleTo(GameObject* go, const glm::vec3& s, float time) {
  TweenArgs a = Quick(time);
  a.scale = s;
  return ScaleTo(go, a);
}

TweenHandle Tween::ScaleFrom(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "ScaleFrom")) return {};
  return FromTween(go, a, kScaleFrom, "localScale", a.scale);
}
TweenHandle Tween::ScaleFrom(GameObject* go, const glm::vec3& s, float time) {
  TweenArgs a = Quick(time);
  a.scale = s;
  return ScaleFrom(go, a);
}

TweenHandle Tween::RotateTo(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "RotateTo")) return {};
  Transform& t = go->transform();
  glm::bvec4 mask;
  glm::vec3 now = a.islocal ? t.localEulerAngles() : t.eulerAngles();
  // RotationWriter takes no mask, so all three angles count. An axis that was not named gets the
  // angle the object has at this call: at (0, 90, 0), .z = 45 asks for (0, 90, 45).
  glm::vec3 deg = Target(a, a.rotation, now, mask);
  return Launch(go, a, kRotateTo, true,
                std::make_unique<RotationWriter>(go, deg, RotationWriter::Mode::To, a.islocal));
}
TweenHandle Tween::RotateTo(GameObject* go, const glm::vec3& degrees, float time) {
  TweenArgs a = Quick(time);
  a.rotation = degrees;
  return RotateTo(go, a);
}

TweenHandle Tween::RotateBy(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "RotateBy")) return {};
  return Launch(
      go, a, kRotateBy, true,
      std::make_unique<RotationWriter>(go, Amount(a), RotationWriter::Mode::By, a.islocal));
}
TweenHandle Tween::RotateBy(GameObject* go, const glm::vec3& degrees, float time) {
  TweenArgs a = Quick(time);
  a.amount = degrees;
  return RotateBy(go, a);
}

namespace {
TweenHandle Punch(GameObject* go, const TweenArgs& a, int kind, MotionChannel ch) {
  // The writer wants a total count, not a rate: 0.5 seconds at 6 swings per second gives 3. A
  // negative time counts as 0.
  float swings = kPunchSwingsPerSecond * std::max(a.time, 0.f);
  return Launch(go, a, kind, false,
                std::make_unique<PunchWriter>(go, ch, Amount(a), a.islocal, swings));
}
TweenHandle Shake(GameObject* go, const TweenArgs& a, int kind, MotionChannel ch) {
  // Unlike Punch, this hands over duration and rate separately instead of multiplying them first.
  return Launch(go, a, kind, false,
                std::make_unique<ShakeWriter>(go, ch, Amount(a), a.islocal, a.time, kShakeRate));
}
}  // namespace

TweenHandle Tween::PunchPosition(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "PunchPosition")) return {};
  return Punch(go, a, kPunchPosition, MotionChannel::Position);
}
TweenHandle Tween::PunchPosition(GameObject* go, const glm::vec3& amount, float time) {
  TweenArgs a = Quick(time);
  a.amount = amount;
  return PunchPosition(go, a);
}
TweenHandle Tween::PunchRotation(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "PunchRotation")) return {};
  return Punch(go, a, kPunchRotation, MotionChannel::Rotation);
}
TweenHandle Tween::PunchRotation(GameObject* go, const glm::vec3& amount, float time) {
  TweenArgs a = Quick(time);
  a.amount = amount;
  return PunchRotation(go, a);
}
TweenHandle Tween::PunchScale(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "PunchScale")) return {};
  // A kind apart from kScaleTo, so punching an object does not stop a ScaleTo running on it.
  return Punch(go, a, kPunchScale, MotionChannel::Scale);
}
TweenHandle Tween::PunchScale(GameObject* go, const glm::vec3& amount, float time) {
  TweenArgs a = Quick(time);
  a.amount = amount;
  return PunchScale(go, a);
}

TweenHandle Tween::ShakePosition(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "ShakePosition")) return {};
  // As for punches, single axes override the amount: (0.2, 0.2, 0) with .x = 1 shakes by (1, 0.2,
  // 0).
  return Shake(go, a, kShakePosition, MotionChannel::Position);
}
TweenHandle Tween::ShakePosition(GameObject* go, const glm::vec3& amount, float time) {
  TweenArgs a = Quick(time);
  a.amount = amount;
  return ShakePosition(go, a);
}
TweenHandle Tween::ShakeRotation(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "ShakeRotation")) return {};
  return Shake(go, a, kShakeRotation, MotionChannel::Rotation);
}
TweenHandle Tween::ShakeRotation(GameObject* go, const glm::vec3& amount, float time) {
  TweenArgs a = Quick(time);
  a.amount = amount;
  return ShakeRotation(go, a);
}
TweenHandle Tween::ShakeScale(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "ShakeScale")) return {};
  return Shake(go, a, kShakeScale, MotionChannel::Scale);
}
TweenHandle Tween::ShakeScale(GameObject* go, const glm::vec3& amount, float time) {
  TweenArgs a = Quick(time);
  a.amount = amount;
  return ShakeScale(go, a);
}

TweenHandle Tween::ColorTo(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "ColorTo")) return {};
  // All four channels are masked in, so alpha moves to the target's alpha as well. To keep the
  // current transparency, the caller has to put it in the colour.
  return ColourTween(go, a, kColorTo, PropertyValue::FromColor(a.color), glm::bvec4(true));
}
TweenHandle Tween::ColorTo(GameObject* go, const Color& c, float time) {
  TweenArgs a = Quick(time);
  a.color = c;
  return ColorTo(go, a);
}

TweenHandle Tween::FadeTo(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "FadeTo")) return {};
  // The black is a filler, as the mask lets through alpha alone. FadeTo and ColorTo are separate
  // kinds and do not replace each other, so if both run on one object, both write alpha.
  PropertyValue end = PropertyValue::FromColor(Color(0, 0, 0, a.alpha));
  return ColourTween(go, a, kFadeTo, end, glm::bvec4(false, false, false, true));
}
TweenHandle Tween::FadeTo(GameObject* go, float alpha, float time) {
  TweenArgs a = Quick(time);
  a.alpha = alpha;
  return FadeTo(go, a);
}

TweenHandle Tween::ValueTo(GameObject* go, const TweenArgs& a) {
  if (!Usable(go, "ValueTo")) return {};
  // Launched as eased, so the numbers given to `onupdate` follow `easetype`. `go` is required even
  // though the value goes to a callback, because it bounds the tween's life.
  return Launch(go, a, kValue, true, std::make_unique<ValueWriter>(go, a.from, a.to, a.onupdate));
}

void Tween::Stop(TweenHandle h) {
  // An empty handle is ignored, so the result of a start that was refused can be passed here
  // unchecked.
  if (h) TweenSystem::Get().Stop(h.id);
}

void Tween::Stop(GameObject* go) {
  // Needed because an entry whose object reference reads null would compare equal to a null `go`
  // and be stopped too.
  if (!go) return;
  TweenSystem::Get().StopWhere([go](const TweenSystem::Entry& e) { return e.object.get() == go; });
}

void Tween::StopByName(std::string_view name) {
  // An exact match across every object; names need not be unique, and each tween carrying this one
  // is stopped.
  TweenSystem::Get().StopWhere([name](const TweenSystem::Entry& e) { return e.name == name; });
}

bool Tween::IsRunning(TweenHandle h) { return h && TweenSystem::Get().IsRunning(h.id); }

int Tween::Count(GameObject* go) { return TweenSystem::Get().Count(go); }

}  // namespace bl
