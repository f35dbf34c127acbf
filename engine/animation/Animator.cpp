/*
 * Plays named states, each a clip at a speed, and blends between them. Two runs hold the progress:
 * current_ is the state playing, and next_ is set only during a cross-fade, when it is the state
 * being entered. Advance steps the runs, which gathers crossed events and weighted poses, then
 * applies the pose, starts any follow-up state and finally fires the events. Play and CrossFade
 * only replace the runs; the pose changes at the next Advance.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace bl {

void AnimatorState::Reflect(Reflector& r) {
  r.field("name", name).field("clip", clip).field("speed", speed, Range::Between(-100, 100));
  r.field("next", next).field("transition", transition);
}

int Animator::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Animator::HasState(std::string_view name) const { return IndexOf(name) >= 0; }

AnimatorState* Animator::GetState(std::string_view name) {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &states[i];
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  const Run& r = next_.state >= 0 ? next_ : current_;
  // The states list is public and may have shrunk since the run began.
  if (r.state < 0 || r.state >= static_cast<int>(states.size())) return kNone;
  return states[r.state].name;
}

float Animator::normalizedTime() const {
  const Run& r = next_.state >= 0 ? next_ : current_;
  if (r.state < 0 || r.state >= static_cast<int>(states.size())) return 0.f;
  float len = states[r.state].clip.length();
  if (len <= 0) return 1.f;
  float t = static_cast<float>(r.time / len);
  // Measured in the direction of play: at speed -1, time 1.5 of a 2 second clip is 0.25. A looping
  // run is not wrapped, so time 5 of that clip played forwards gives 2.5.
  return states[r.state].speed * speed < 0 ? 1.f - t : t;
}

bool Animator::isPlaying() const {
  return isActiveAndEnabled() && current_.state >= 0 &&
         (next_.state >= 0 || WrapOf(current_.state) != WrapMode::ClampForever || !Ended(current_));
}

// A state that does not loop holds its last pose.
WrapMode Animator::WrapOf(int state) const {
  WrapMode m = states[state].clip.wrapMode();
  return m == WrapMode::Once ? WrapMode::ClampForever : m;
}

Animator::Run Animator::Begin(int state, double normalizedTime) const {
  Run r;
  r.state = state;
  float len = states[state].clip.length();
  bool backwards = states[state].speed * speed < 0;
  double t = std::clamp(normalizedTime, 0.0, 1.0) * len;
  // Backward play counts from the end: a share of 0.25 in a 2 second clip starts at 1.5.
  r.time = backwards ? len - t : t;
  // Lets the first step report an event lying exactly at the starting time.
  r.fresh = true;
  // Step skips the time advance in this frame, so a state begun before the motion step is shown
  // from its start.
  r.startFrame = CurrentFrame();
  return r;
}

// The margin absorbs rounding. A looping run also passes its length, so callers check WrapOf
// before trusting the answer.
bool Animator::Ended(const Run& r) const {
  float len = states[r.state].clip.length();
  return states[r.state].speed * speed < 0 ? r.time <= 1e-6 : r.time >= len - 1e-6;
}

bool Animator::Play(const std::string& state) {
  int i = IndexOf(state);
  if (i < 0) {
    Log::Format("Animator on '{}': no state '{}'", gameObject()->name(), state);
    return false;
  }
  // The incoming run keeps the time it has reached; only the outgoing one is dropped.
  if (next_.state == i) {  // finish the blend into it at once
    current_ = next_;
    next_ = {};
    return true;
  }
  // Applies only outside a blend. Asking for the state being faded out restarts it from its
  // beginning.
  if (current_.state == i && next_.state < 0) return true;
  current_ = Begin(i, 0);
  next_ = {};
  return true;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
  int i = IndexOf(state);
  if (i < 0) {
    Log::Format("Animator on '{}': no state '{}'", gameObject()->name(), state);
    return false;
  }
  current_ = Begin(i, normalizedTime);
  next_ = {};
  return true;
}

bool Animator::PlayState(const std::string& state) { return Play(state); }

bool Animator::CrossFade(const std::string& state, float seconds) {
  int i = IndexOf(state);
  if (i < 0) {
    Log::Format("Animator on '{}': no state '{}'", gameObject()->name(), state);
    return false;
  }
  // Without a duration or a state to blend from, this is a plain switch.
  if (seconds <= 0 || current_.state < 0) return Play(state);
  if (next_.state == i || (next_.state < 0 && current_.state == i)) return true;
  if (next_.state >= 0) {  // a blend under way: carry on from the state it was heading to
    current_ = next_;
  }
  next_ = Begin(i, 0);
  fadeElapsed_ = 0;
  fadeLength_ = seconds;
  fadeFrame_ = CurrentFrame();
  return true;
}

void Animator::OnEnable() {
  AnimationPlayer::OnEnable();
  // A state chosen by Play while disabled is kept; otherwise the default state, or the first one,
  // begins.
  if (current_.state >= 0 || states.empty()) return;
  int i = defaultState.empty() ? 0 : IndexOf(defaultState);
  if (i < 0) {
    Log::Format("Animator on '{}': no state '{}'", gameObject()->name(), defaultState);
    return;
  }
  current_ = Begin(i, 0);
}

void Animator::OnDisable() {
  AnimationPlayer::OnDisable();
  // Clearing both runs makes the next enable start afresh.
  current_ = {};
  next_ = {};
}

void Animator::Step(Run& run, float dt, uint64_t frame, float weight) {
  const AnimatorState& st = states[run.state];
  double prev = run.time;
  if (run.startFrame != frame) run.time += static_cast<double>(st.speed) * speed * dt;
  WrapMode mode = WrapOf(run.state);
  float len = st.clip.length();
  // Clamping stops a held run at its end. Later steps then have equal start and end times, so its
  // last event does not fire again.
  if (mode == WrapMode::ClampForever)
    run.time = std::clamp(run.time, 0.0, static_cast<double>(len));
  if (const ClipData* data = st.clip.data()) {
    std::vector<const ClipEvent*> crossed;
    CrossedClipEvents(*data, mode, prev, run.time, run.fresh, crossed);
    // The clip travels with the event pointer, keeping it valid if the state's clip is replaced
    // before firing.
    for (auto* e : crossed) events_.push_back({e, st.clip});
  }
  run.fresh = false;
  pose_.Add(*gameObject(), st.clip, WrapClipTime(mode, run.time, len), weight);
}

void Animator::Advance(float dt, uint64_t frame) {
  if (current_.state < 0 || current_.state >= static_cast<int>(states.size())) return;
  float w = 0;
  if (next_.state >= 0) {
    // Like a run's time, the fade does not advance in the frame that started it. After 0.2 of a
    // 0.5 second fade, w is 0.4 and the runs weigh 0.6 and 0.4.
    if (fadeFrame_ != frame) fadeElapsed_ += dt;
    w = fadeLength_ > 0 ? std::clamp(fadeElapsed_ / fadeLength_, 0.f, 1.f) : 1.f;
  }
  // Once the fade is complete the outgoing state is no longer stepped, so its events stop as well.
  if (w < 1.f) Step(current_, dt, frame, 1.f - w);
  if (next_.state >= 0) {
    Step(next_, dt, frame, std::max(w, 1e-6f));
    if (w >= 1.f) {
      current_ = next_;
      next_ = {};
    }
  }
  pose_.Apply();
  // A held state with a follow-up moves on once its clip has run out.
  if (next_.state < 0 && WrapOf(current_.state) == WrapMode::ClampForever && Ended(current_)) {
    const AnimatorState& st = states[current_.state];
    // A state that follows itself is begun directly, because CrossFade returns early for the state
    // already playing.
    if (st.next == st.name) {
      current_ = Begin(current_.state, 0);
    } else if (!st.next.empty()) {
      CrossFade(st.next, st.transition);
    }
  }
  // Must stay last: an event may switch states or destroy this animator, and nothing here touches
  // it afterwards.
  FireEvents(events_);
}

void Animator::Reflect(Reflector& r) {
  r.field("states", states).field("defaultState", defaultState).field("speed", speed, Range::Between(-100, 100));
  r.field("useUnscaledTime", useUnscaledTime);
  if (r.reading()) {
    ReadContext& ctx = r.context();
    for (size_t i = 0; i < states.size(); ++i) {
      // IndexOf returns the first match, so a different index means an earlier state has the same
      // name.
      if (IndexOf(states[i].name) != static_cast<int>(i)) {
        ctx.Fail("two states are named \"" + states[i].name + "\"");
      }
      if (!states[i].next.empty() && !HasState(states[i].next)) {
        ctx.Fail("state \"" + states[i].name + "\" moves on to \"" + states[i].next +
                 "\", which is not a state");
      }
    }
    if (!defaultState.empty() && !HasState(defaultState)) {
      ctx.Fail("the default state \"" + defaultState + "\" is not a state");
    }
  }
  // PlayState is registered because Play is overloaded and its address alone would be ambiguous.
  r.op("Play", this, &Animator::PlayState);
}

}  // namespace bl
