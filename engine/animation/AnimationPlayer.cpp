/*
 * Advances the enabled animation players of an engine and holds the time arithmetic for clips and
 * their events. Enabling a player enters it in a per-engine list and disabling takes it out; on
 * each motion step the system hands the listed players their time step and the frame number.
 * WrapClipTime turns played time into a position in the clip, CrossedClipEvents collects the
 * events passed between two played times, and FireEvents calls queued events on their target
 * objects.
 */
#include "engine/animation/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationCall.h"

namespace bl {
namespace {

// The players of one engine, advanced in the order they were enabled.
class AnimationSystem final : public MotionSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) { engine_.AddMotion(this, Order::Animations); }
  ~AnimationSystem() override { engine_.RemoveMotion(this); }
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  static AnimationSystem& Get() { return Engine::Current().Extension<AnimationSystem>(); }
  static AnimationSystem* Find() {
    // Null when there is no current engine, so OnDisable can still run then.
    return Engine::HasCurrent() ? Engine::Current().FindExtension<AnimationSystem>() : nullptr;
  }
  void Add(AnimationPlayer* p) {
    // Removing first keeps a player from being listed twice and puts a re-enabled one last.
    Remove(p);
    players_.emplace_back(p);
  }
  void Remove(AnimationPlayer* p) {
    std::erase_if(players_, [p](const Ref<AnimationPlayer>& r) { return !r || r.get() == p; });
  }
  void Advance(float dt, float unscaledDt) override {
    uint64_t frame = engine_.time().frameCount;
    auto players = players_;  // events may enable or disable players
    for (auto& ref : players) {
      AnimationPlayer* p = ref.get();
      // A player destroyed or disabled earlier in this pass is skipped; one enabled during it
      // waits for the next pass.
      if (p && p->isActiveAndEnabled()) p->Advance(p->useUnscaledTime ? unscaledDt : dt, frame);
    }
    std::erase_if(players_, [](const Ref<AnimationPlayer>& r) { return !r; });
  }

 private:
  Engine& engine_;
  std::vector<Ref<AnimationPlayer>> players_;
};

constexpr int kMaxCycles = 1000;  // per frame; a tiny looping clip cannot stall the frame

}  // namespace

float WrapClipTime(WrapMode mode, double time, float length) {
  if (length <= 0) return 0.f;
  double L = length;
  switch (mode) {
    case WrapMode::Once:
    case WrapMode::ClampForever:
      return static_cast<float>(std::clamp(time, 0.0, L));
    case WrapMode::Loop:
      // Floor keeps negative time in range: with length 2, -0.5 gives 1.5, and exactly 2 gives 0.
      return static_cast<float>(time - std::floor(time / L) * L);
    case WrapMode::PingPong: {
      // The period is there and back, twice the length: with length 2, time 3 gives 1 on the way
      // back, and so does time 5 on the next way out.
      double m = time - std::floor(time / (2 * L)) * 2 * L;
      return static_cast<float>(m <= L ? m : 2 * L - m);
    }
  }
  return 0.f;
}

void CrossedClipEvents(const ClipData& clip, WrapMode mode, double prev, double now,
                       bool includeStart, std::vector<const ClipEvent*>& out) {
  if (clip.events.empty()) return;
  if (prev == now && !includeStart) return;
  bool forward = now >= prev;
  double lo = std::min(prev, now), hi = std::max(prev, now);
  // The span leaves out prev and takes in now, so an event exactly on the border of two successive
  // spans counts once; includeStart adds prev for a clip just started.
  auto crossed = [&](double T) {
    if (forward) return (includeStart ? T >= prev : T > prev) && T <= now;
    return (includeStart ? T <= prev : T < prev) && T >= now;
  };
  struct Hit {
    double T;
    int64_t cycle;
    const ClipEvent* event;
  };
  std::vector<Hit> hits;
  double L = clip.length;
  bool cycles = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && L > 0;
  // Cycle k starts at played time k * L. With L = 2, going from 1.5 to 4.5 tries cycles 0 to 2,
  // and an event at 0.5 is met at 2.5 and 4.5.
  int64_t k0 = cycles ? static_cast<int64_t>(std::floor(lo / L)) : 0;
  int64_t k1 = cycles ? static_cast<int64_t>(std::floor(hi / L)) : 0;
  k1 = std::min(k1, k0 + kMaxCycles);
  for (int64_t k = k0; k <= k1; ++k) {
    for (const ClipEvent& e : clip.events) {
      double te = e.time;
      if (cycles && te > L) continue;
      // Odd cycles run backwards, so the event is mirrored: with L = 2, one at 0.5 falls at 3.5 in
      // cycle 1. Testing against 0 also catches negative odd cycles, whose remainder is -1.
      if (mode == WrapMode::PingPong && (k % 2 != 0)) te = L - te;
      double T = cycles ? static_cast<double>(k) * L + te : te;
      if (!crossed(T)) continue;
      // A ping-pong turn meets an event at either end from both sides: once is enough.
      bool seen = std::any_of(hits.begin(), hits.end(),
                              [&](const Hit& h) { return h.T == T && h.event == &e; });
      if (!seen) hits.push_back({T, k, &e});
    }
  }
  // In the order they are met; at a loop's seam the ending cycle's events come first.
  std::stable_sort(hits.begin(), hits.end(), [forward](const Hit& a, const Hit& b) {
    if (a.T != b.T) return forward ? a.T < b.T : a.T > b.T;
    return forward ? a.cycle < b.cycle : a.cycle > b.cycle;
  });
  for (auto& h : hits) out.push_back(h.event);
}

void AnimationPlayer::OnEnable() { AnimationSystem::Get().Add(this); }

void AnimationPlayer::OnDisable() {
  if (AnimationSystem* sys = AnimationSystem::Find()) sys->Remove(this);
}

uint64_t AnimationPlayer::CurrentFrame() { return Engine::Current().time().frameCount; }

void AnimationPlayer::FireEvents(std::vector<PendingEvent>& events) {
  if (events.empty()) return;
  Ref<AnimationPlayer> self(this);
  // Emptied before any call, so events queued by an operation do not disturb this loop and stay
  // for a later one.
  auto list = std::move(events);
  events.clear();
  for (auto& pe : list) {
    if (!self) return;  // destroyed by an earlier event
    const ClipEvent& e = *pe.event;
    GameObject* go = e.path.empty() ? gameObject() : gameObject()->FindChild(e.path);
    if (!go) {
      Log::Format("Clip '{}' on '{}': event '{}' has no object '{}'", pe.clip.name(),
                  gameObject()->name(), e.op, e.path);
      continue;
    }
    OperationCall call;
    call.target = go;
    call.component = e.component;
    call.op = e.op;
    call.arg = e.arg;
    // A failing operation is logged and the events after it still run.
    try {
      call.Invoke();
    } catch (const std::exception& ex) {
      Log::Format("Clip '{}' on '{}': event '{}' failed: {}", pe.clip.name(), gameObject()->name(),
                  e.op, ex.what());
    }
  }
}

}  // namespace bl
