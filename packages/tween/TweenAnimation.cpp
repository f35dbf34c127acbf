/*
 * Turns fields loaded from content into one writer plus a timing snapshot, then writes the tween's
 * progress into its target frame by frame. Reflect fills the fields, and Prepare builds the writer
 * a single time and takes the start values. Play, Restart, Rewind and Complete all pass through
 * Prepare before they change the state. Advance adds frame time to elapsed_, has EvaluateTween
 * turn that into a share of the way, and hands it to the writer. The snapshot is taken on a start,
 * so changed timing fields wait for the next one.
 */
#include "packages/tween/TweenAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Text.h"
#include "packages/tween/TweenSystem.h"
#include "packages/tween/TweenWriters.h"

namespace bl {
namespace {

// endValue as written in content; its meaning depends on the kind, read after it.
struct EndValueData {
  DataValue data;
};
// Keeps the raw value as it is; Reflect converts it once kind says which type to expect.
void ReadValue(const DataValue& v, EndValueData& out, ReadContext&) { out.data = v; }

// An end no property of the game can sensibly reach (1e30) is a mistake: the world's
// reach, as a position has.
constexpr Range kEnd = Range::Between(-100000, 100000);

template <class T>
T EndOf(const DataValue& v, ReadContext& ctx, Range range = kEnd) {
  T x;
  ReadValue(v, x, ctx);
  CheckRange(x, range, ctx);
  return x;
}

// A number becomes Float, [1, 2] becomes Vec2 and [1, 2, 3] Vec3. Anything else, a four-item array
// included, goes to the colour reader.
PropertyValue ByShape(const DataValue& v, ReadContext& ctx) {
  if (v.isNumber()) return PropertyValue::Float(EndOf<float>(v, ctx));
  if (v.kind == DataValue::Kind::Array && v.items.size() == 2) return PropertyValue::Vec2(EndOf<glm::vec2>(v, ctx));
  if (v.kind == DataValue::Kind::Array && v.items.size() == 3) return PropertyValue::Vec3(EndOf<glm::vec3>(v, ctx));
  Color c;
  ReadValue(v, c, ctx);
  return PropertyValue::FromColor(c);
}

uint64_t FrameNow() { return Engine::Current().time().frameCount; }

}  // namespace

// Whenever target yields null, the component animates its own object.
GameObject* TweenAnimation::TargetObject() const {
  GameObject* go = target.get();
  return go ? go : gameObject();
}

TweenTiming TweenAnimation::Timing() const {
  TweenTiming t;
  t.duration = duration;
  t.delay = delay;
  t.ease = ease;
  t.loops = loops;
  t.loopMode = loopType;
  t.ignoreTimeScale = ignoreTimeScale;
  switch (kind) {
    case TweenKind::PunchPosition:
    case TweenKind::PunchRotation:
    case TweenKind::PunchScale:
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation:
    case TweenKind::ShakeScale:
      // EvaluateTween then passes on the linear share, because easing it as well would distort the
      // decaying curve.
      t.eased = false;
      break;
    default:
      break;
  }
  return t;
}

// Builds the writer and takes the start values, once.
bool TweenAnimation::Prepare() {
  // The first outcome stands, failure included, as prepared_ is set before any check. Changing
  // kind or endValue afterwards does not alter the writer.
  if (prepared_) return writer_ != nullptr;
  prepared_ = true;
  GameObject* go = TargetObject();
  if (!go || go->destroying()) return false;
  using Mode = PropertyWriter::Mode;
  Mode mode = isRelative ? Mode::By : Mode::To;
  glm::vec3 v3 = CoerceProperty(endValue, PropertyValue::Kind::Vec3).asVec3();
  // vibrato counts per second while the punch wants a total for its whole curve: 10 over 0.5 s
  // gives 5. A vibrato of 0 counts as 1.
  float swings = static_cast<float>(std::max(vibrato, 1)) * std::max(duration, 0.f);
  // Finds the component that holds the property, using `component` as a hint. Returning null
  // leaves writer_ empty, so Prepare reports failure.
  auto prop = [&](const std::string& name, PropertyValue end,
                  glm::bvec4 mask = glm::bvec4(true)) -> std::unique_ptr<TweenWriter> {
    Component* owner = FindPropertyOwner(*go, name, component);
    if (!owner) {
      Log::Format("TweenAnimation on '{}': '{}' has no property '{}'", gameObject()->name(),
                  go->name(), name);
      return nullptr;
    }
    auto w = std::make_unique<PropertyWriter>(owner, name, end, mode, mask);
    if (isFrom) w->Reverse();
    return w;
  };
  auto rotation = [&](bool local) {
    auto w = std::make_unique<RotationWriter>(
        go, v3, isRelative ? RotationWriter::Mode::By : RotationWriter::Mode::To, local);
    if (isFrom) w->Reverse();
    return w;
  };
  switch (kind) {
    case TweenKind::Move:
      writer_ = prop("position", PropertyValue::Vec3(v3));
      break;
    case TweenKind::LocalMove:
      writer_ = prop("localPosition", PropertyValue::Vec3(v3));
      break;
    case TweenKind::Rotate:
      writer_ = rotation(false);
      break;
    case TweenKind::LocalRotate:
      writer_ = rotation(true);
      break;
    case TweenKind::Scale:
      writer_ = prop("localScale", PropertyValue::Vec3(v3));
      break;
    case TweenKind::Color:
      writer_ = prop("color", endValue);
      break;
    case TweenKind::Fade:
      // The black is a placeholder: the mask lets through only alpha, so the target keeps its own
      // red, green and blue.
      writer_ = prop("color", PropertyValue::FromColor(Color(0, 0, 0, endValue.asFloat())),
                     glm::bvec4(false, false, false, true));
      break;
    case TweenKind::FillAmount:
      writer_ = prop("fillAmount", endValue);
      break;
    case TweenKind::AnchoredPosition:
      writer_ = prop("anchoredPosition", endValue);
      break;
    case TweenKind::PunchPosition:
      writer_ = std::make_unique<PunchWriter>(go, MotionChannel::Position, v3, true, swings);
      break;
    case TweenKind::PunchRotation:
      writer_ = std::make_unique<PunchWriter>(go, MotionChannel::Rotation, v3, true, swings);
      break;
    case TweenKind::PunchScale:
      writer_ = std::make_unique<PunchWriter>(go, MotionChannel::Scale, v3, true, swings);
      break;
    case TweenKind::ShakePosition:
      writer_ = std::make_unique<ShakeWriter>(go, MotionChannel::Position, v3, true, duration,
                                              static_cast<float>(vibrato));
      break;
    case TweenKind::ShakeRotation:
      writer_ = std::make_unique<ShakeWriter>(go, MotionChannel::Rotation, v3, true, duration,
                                              static_cast<float>(vibrato));
      break;
    case TweenKind::ShakeScale:
      writer_ = std::make_unique<ShakeWriter>(go, MotionChannel::Scale, v3, true, duration,
                                              static_cast<float>(vibrato));
      break;
    case TweenKind::Text:
      if (auto* label = go->GetComponent<Text>()) {
        writer_ = std::make_unique<TextWriter>(label, endText);
      } else {
        Log::Format("TweenAnimation on '{}': '{}' has no Text", gameObject()->name(), go->name());
      }
      break;
    case TweenKind::Property:
      if (!property.empty()) writer_ = prop(property, endValue);
      break;
  }
  // Capture has to come before any Write, since values are worked out from the start it takes. A
  // writer that fails here is dropped, so later calls stop at Prepare.
  if (writer_ && !writer_->Capture()) writer_.reset();
  // A from-tween shows its first value as soon as it exists.
  if (writer_ && isFrom) writer_->Write(0.f, 0.f);
  return writer_ != nullptr;
}

void TweenAnimation::OnEnable() {
  TweenSystem::Get().AddComponent(this);
  // Started in the motion step, so that code which adds the component can still set it up.
  if (autoPlay) {
    pendingRestart_ = true;
    enableFrame_ = FrameNow();
  }
}

// State and elapsed time survive disabling, so without autoPlay a playing tween carries on from
// the same point when enabled again.
void TweenAnimation::OnDisable() {
  pendingRestart_ = false;
  if (TweenSystem* sys = TweenSystem::Find()) sys->RemoveComponent(this);
}

// Only an idle tween takes a fresh timing snapshot. A paused one resumes with its old timing and
// elapsed time, and a complete one is left alone.
void TweenAnimation::Play() {
  if (killed_ || !Prepare()) return;
  if (state_ == State::Idle) {
    timing_ = Timing();
    elapsed_ = 0;
    // Advance adds no time in this frame, so the tween shows its first value before it moves.
    holdFrame_ = FrameNow();
    state_ = State::Playing;
  } else if (state_ == State::Paused) {
    state_ = State::Playing;
  }
}

void TweenAnimation::Restart() {
  if (killed_ || !Prepare()) return;
  timing_ = Timing();
  elapsed_ = 0;
  holdFrame_ = FrameNow();
  // Written at once because Advance writes nothing during the delay; otherwise the object would
  // stay where the last run left it until the delay ended.
  if (writer_->target()) writer_->Write(0.f, 0.f);
  state_ = State::Playing;
}

void TweenAnimation::PlayById(std::string id) {
  for (auto* t : gameObject()->GetComponents<TweenAnimation>()) {
    if (t->tweenId == id) t->Play();
  }
}

void TweenAnimation::RestartById(std::string id) {
  for (auto* t : gameObject()->GetComponents<TweenAnimation>()) {
    if (t->tweenId == id) t->Restart();
  }
}

void TweenAnimation::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void TweenAnimation::Rewind() {
  if (killed_ || !Prepare()) return;
  if (writer_->target()) writer_->Write(0.f, 0.f);
  elapsed_ = 0;
  // Idle makes the next Play start over, with new timing and the full delay.
  state_ = State::Idle;
}

void TweenAnimation::Complete() {
  if (killed_ || !Prepare() || state_ == State::Complete) return;
  // A playing or paused tween keeps the snapshot it started with; an idle one has no current
  // snapshot yet.
  if (state_ == State::Idle) timing_ = Timing();
  double total = timing_.total();
  if (!std::isfinite(total)) return;
  elapsed_ = total;
  // With delay 0.2, duration 0.5 and two loops the total is 1.2, which evaluates as cycle 1 at its
  // end. Under Yoyo that cycle runs backwards, so the object finishes on its start value.
  TweenProgress p = EvaluateTween(timing_, elapsed_);
  if (writer_->target()) writer_->Write(p.factor, p.raw);
  Finish();
}

void TweenAnimation::Finish() {
  state_ = State::Complete;
  // Set before the calls run, so a completion call that tries to restart an autoKill tween is
  // refused. Without autoKill such a restart holds, as nothing after the calls touches the state.
  if (autoKill) killed_ = true;
  auto calls = onComplete;  // a call may change this component
  for (auto& c : calls) RunTweenCallback("A tween's completion call", [&] { c.Invoke(); });
}

void TweenAnimation::Advance(float dt, float unscaledDt, uint64_t frame) {
  // A from-tween shows its from value from its first frame on. Any other reads nothing
  // before it is first played: it starts where its object stands then, not where another
  // tween had it in the frames before (a logo's punch taken mid-entry kept it small).
  if (isFrom && !prepared_) Prepare();
  if (pendingRestart_) {
    pendingRestart_ = false;
    Restart();
    // Replaces the hold that Restart just set. Enabled in frame 10 and first advanced in frame 11,
    // the tween counts frame 11's time; advanced in frame 10 already, it counts none.
    holdFrame_ = enableFrame_;  // its clock started when it was enabled
  }
  if (state_ != State::Playing) return;
  // A vanished target ends the run without the completion calls.
  if (!writer_ || !writer_->target()) {
    state_ = State::Idle;
    return;
  }
  if (frame != holdFrame_) elapsed_ += timing_.ignoreTimeScale ? unscaledDt : dt;
  TweenProgress p = EvaluateTween(timing_, elapsed_);
  // Still in the delay: time adds up but nothing is written.
  if (!p.begun) return;
  writer_->Write(p.factor, p.raw);
  // Comes after the last Write, so completion calls find the end value in place.
  if (p.finished) Finish();
}

void TweenAnimation::Reflect(Reflector& r) {
  EndValueData end;
  r.field("target", target).field("kind", kind).field("property", property);
  r.field("component", component).field("endValue", end);
  r.field("duration", duration, Range::Between(0, 3600)).field("delay", delay, Range::Between(0, 3600)).field("ease", ease);
  r.field("loops", loops, Range::Between(-1, 1000000)).field("loopType", loopType).field("tweenId", tweenId);
  r.field("autoPlay", autoPlay).field("autoKill", autoKill);
  r.field("isRelative", isRelative).field("isFrom", isFrom);
  r.field("ignoreTimeScale", ignoreTimeScale).field("vibrato", vibrato, Range::Between(0, 100));
  r.field("onComplete", onComplete);
  // Without an endValue in the content, the field's current value stays. The switch relies on
  // kind, which the field calls above have already read.
  if (r.reading() && r.has("endValue")) {
    ReadContext& ctx = r.context();
    // Lets problems found below be reported against endValue; the matching pop must run on every
    // path through the switch.
    ctx.fieldPath.push_back("endValue");
    const DataValue& v = end.data;
    switch (kind) {
      case TweenKind::Text:
        ReadValue(v, endText, ctx);
        break;
      case TweenKind::Color: {
        Color c;
        ReadValue(v, c, ctx);
        endValue = PropertyValue::FromColor(c);
        break;
      }
      case TweenKind::Fade:
      case TweenKind::FillAmount:
        // Alpha and fill are shares, so the general reach is narrowed to 0 to 1.
        endValue = PropertyValue::Float(EndOf<float>(v, ctx, Range::Between(0, 1)));
        break;
      case TweenKind::AnchoredPosition:
        endValue = PropertyValue::Vec2(EndOf<glm::vec2>(v, ctx));
        break;
      case TweenKind::Property:
        endValue = ByShape(v, ctx);
        break;
      default:
        // Moves, rotations, scales, punches and shakes all take three components.
        endValue = PropertyValue::Vec3(EndOf<glm::vec3>(v, ctx));
        break;
    }
    ctx.fieldPath.pop_back();
  }
  if (kind == TweenKind::Property && property.empty()) r.fail("property", "missing (a Property tween names what it moves)");
  r.op("Play", this, &TweenAnimation::Play).op("Restart", this, &TweenAnimation::Restart);
  r.op("PlayById", this, &TweenAnimation::PlayById);
  r.op("RestartById", this, &TweenAnimation::RestartById);
  r.op("Pause", this, &TweenAnimation::Pause).op("Rewind", this, &TweenAnimation::Rewind);
  r.op("Complete", this, &TweenAnimation::Complete);
}

}  // namespace bl
