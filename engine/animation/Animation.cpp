/*
 * Plays, blends and samples animation clips by keeping one state per clip. Play and CrossFade only
 * set a state's time, weight and fade; Advance then moves each enabled state on, adds its weighted
 * pose to a shared pose, writes that pose and fires the clip events passed on the way. States are
 * created lazily from the clip fields, so lookups by name sync them first. Frame stamps keep a
 * clip or fade begun this frame from also moving in it.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace bl {

float AnimationState::normalizedTime() const {
  // Time is not wrapped, so a looping clip goes past 1: 3 s into a 2 s clip gives 1.5.
  float len = length();
  return len > 0 ? static_cast<float>(time / len) : 0.f;
}

const AnimationClip& Animation::DefaultClip() const {
  if (clip) return clip;
  // Static, because the function returns a reference that must outlive the call.
  static const AnimationClip kNone;
  return clips.empty() ? kNone : clips.front();
}

// States follow the clip fields, which content and code may set after creation.
void Animation::SyncStates() {
  auto ensure = [&](const AnimationClip& c) {
    if (!c) return;
    for (auto& s : states_) {
      // Matched by clip, not name, so a clip added under another name does not get a second state.
      if (s->clip_ == c) return;
    }
    AddClip(c);
  };
  ensure(clip);
  for (auto& c : clips) ensure(c);
}

void Animation::AddClip(const AnimationClip& c, std::string name) {
  if (!c) return;
  if (name.empty()) name = c.name();
  for (auto& s : states_) {
    if (s->name_ == name) {
      // The state object stays, so pointers from GetState remain valid and its time and weight
      // carry on.
      s->clip_ = c;
      s->wrapMode = c.wrapMode();
      return;
    }
  }
  auto s = std::make_unique<AnimationState>();
  s->name_ = std::move(name);
  s->clip_ = c;
  s->wrapMode = c.wrapMode();
  states_.push_back(std::move(s));
}

int Animation::GetClipCount() const {
  const_cast<Animation*>(this)->SyncStates();
  return static_cast<int>(states_.size());
}

AnimationState* Animation::GetState(std::string_view name) {
  SyncStates();
  for (auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

void Animation::Start(AnimationState& s) {
  // A clip already playing is not rewound; callers still set its weight and fade afterwards.
  if (s.enabled_) return;
  s.enabled_ = true;
  s.time = s.speed < 0 ? s.length() : 0.0;
  s.fresh_ = true;
  s.startFrame_ = CurrentFrame();
}

void Animation::Halt(AnimationState& s) {
  s.enabled_ = false;
  s.fresh_ = false;
  s.time = 0;
  s.weight = 0;
  s.fadeRate_ = 0;
}

bool Animation::Play() {
  const AnimationClip& c = DefaultClip();
  if (!c) return false;
  SyncStates();
  for (auto& s : states_) {
    // Goes through the state's name, which may differ from the clip's own.
    if (s->clip_ == c) return Play(s->name_);
  }
  return false;
}

bool Animation::Play(const std::string& name) {
  AnimationState* s = GetState(name);
  if (!s) {
    Log::Format("Animation on '{}': no clip '{}'", gameObject()->name(), name);
    return false;
  }
  for (auto& o : states_) {
    if (o.get() != s && o->enabled_) Halt(*o);
  }
  Start(*s);
  s->weight = 1;
  s->fadeTarget_ = 1;
  s->fadeRate_ = 0;
  return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  AnimationState* s = GetState(name);
  if (!s) {
    Log::Format("Animation on '{}': no clip '{}'", gameObject()->name(), name);
    return;
  }
  // Also keeps the divisions below away from zero.
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  // A state that is already playing fades up from its present weight instead of dropping to 0.
  if (!s->enabled_) {
    Start(*s);
    s->weight = 0;
  }
  uint64_t frame = CurrentFrame();
  s->fadeTarget_ = 1;
  // A fade of 0.5 s gives a rate of 2, so a 0.1 s step moves the weight by 0.2.
  s->fadeRate_ = 1.f / fadeLength;
  s->fadeFrame_ = frame;
  for (auto& o : states_) {
    if (o.get() == s || !o->enabled_) continue;
    o->fadeTarget_ = 0;
    o->fadeRate_ = 1.f / fadeLength;
    o->fadeFrame_ = frame;
  }
}

void Animation::CrossFadeDefault(std::string name) { CrossFade(name); }

void Animation::Stop() {
  for (auto& s : states_) Halt(*s);
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = GetState(name)) Halt(*s);
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled_; });
}

bool Animation::IsPlaying(const std::string& name) const {
  for (auto& s : states_) {
    if (s->name_ == name) return s->enabled_;
  }
  return false;
}

void Animation::OnEnable() {
  AnimationPlayer::OnEnable();
  if (playAutomatically) Play();
}

void Animation::Sample() {
  for (auto& s : states_) {
    if (!s->enabled_) continue;
    pose_.Add(*gameObject(), s->clip_, WrapClipTime(s->wrapMode, s->time, s->length()), s->weight);
  }
  pose_.Apply();
}

void Animation::Advance(float dt, uint64_t frame) {
  bool any = false;
  for (auto& sp : states_) {
    AnimationState& s = *sp;
    if (!s.enabled_) continue;
    any = true;
    bool first = s.startFrame_ == frame;
    double prev = s.time;
    // Skipped in the starting frame, so the first pose shown is the clip's start, or its end when
    // played backwards.
    if (!first) s.time += static_cast<double>(s.speed) * dt;
    if (s.fadeRate_ > 0 && s.fadeFrame_ != frame) {
      float step = s.fadeRate_ * dt;
      s.weight = s.weight < s.fadeTarget_ ? std::min(s.weight + step, s.fadeTarget_)
                                          : std::max(s.weight - step, s.fadeTarget_);
      // The exact comparison works because min and max return the target itself once it is
      // reached.
      if (s.weight == s.fadeTarget_) s.fadeRate_ = 0;
    }
    float len = s.length();
    // Only Once clips run out, at the end going forwards or at 0 going backwards; the small margin
    // absorbs rounding in the summed time.
    bool ended =
        s.wrapMode == WrapMode::Once && (s.speed >= 0 ? s.time >= len - 1e-6 : s.time <= 1e-6);
    if (const ClipData* data = s.clip_.data()) {
      std::vector<const ClipEvent*> crossed;
      CrossedClipEvents(*data, s.wrapMode, prev, s.time, s.fresh_, crossed);
      for (auto* e : crossed) events_.push_back({e, s.clip_});
    }
    s.fresh_ = false;
    // Must come before Halt, which zeroes the time and weight used here.
    pose_.Add(*gameObject(), s.clip_, WrapClipTime(s.wrapMode, s.time, len), s.weight);
    // A clip that ran out keeps its last pose; the state is rewound.
    if (ended || (s.fadeTarget_ == 0 && s.weight <= 0)) Halt(s);
  }
  // With nothing playing, the pose is left unwritten and the objects stay as they are.
  if (!any) return;
  pose_.Apply();
  // Fired once the loop is over and the pose is written, so a handler that adds or stops clips
  // cannot disturb the walk over the states.
  FireEvents(events_);
}

void Animation::Reflect(Reflector& r) {
  r.field("clip", clip).field("clips", clips).field("playAutomatically", playAutomatically);
  r.field("useUnscaledTime", useUnscaledTime);
  // The casts choose between overloads, whose address is otherwise ambiguous.
  r.op("Play", this, static_cast<bool (Animation::*)()>(&Animation::Play));
  r.op("PlayClip", this, static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play));
  // A member pointer does not carry default arguments, hence the one-argument wrapper with the 0.3
  // s fade.
  r.op("CrossFade", this, &Animation::CrossFadeDefault);
  r.op("Stop", this, static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace bl
