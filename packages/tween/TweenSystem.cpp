/*
 * Drives the code-made tweens and then the tween components from one motion step. For each live
 * entry, Step adds the frame time, asks EvaluateTween for the progress, captures the start values
 * on the first step past the delay, and writes the new value. Stopping an entry only sets its dead
 * flag. Dead entries leave the list after the walk in Advance, so a callback may stop or add
 * tweens while that walk is under way.
 */
#include "packages/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "packages/tween/TweenAnimation.h"

namespace bl {

void RunTweenCallback(const char* what, const std::function<void()>& f) {
  // Calling an empty std::function throws, which would be logged as a failure of a callback nobody
  // set.
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log::Format("{} failed: {}", what, e.what());
  } catch (...) {
    Log::Format("{} failed", what);
  }
}

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) { engine_.AddMotion(this, Order::Tweens); }

TweenSystem::~TweenSystem() { engine_.RemoveMotion(this); }

TweenSystem& TweenSystem::Get() { return Engine::Current().Extension<TweenSystem>(); }

TweenSystem* TweenSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindExtension<TweenSystem>() : nullptr;
}

uint64_t TweenSystem::Add(std::unique_ptr<Entry> e) {
  e->id = nextId_++;
  e->createdFrame = engine_.time().frameCount;
  uint64_t id = e->id;
  entries_.push_back(std::move(e));
  return id;
}

void TweenSystem::Stop(uint64_t id) {
  for (auto& e : entries_) {
    if (e->id == id) e->dead = true;
  }
}

void TweenSystem::StopWhere(const std::function<bool(const Entry&)>& match) {
  for (auto& e : entries_) {
    if (!e->dead && match(*e)) e->dead = true;
  }
}

bool TweenSystem::IsRunning(uint64_t id) const {
  for (auto& e : entries_) {
    // An entry whose object has gone counts as stopped here, even before Step marks it dead.
    if (e->id == id) return !e->dead && e->object;
  }
  return false;
}

int TweenSystem::Count(const GameObject* go) const {
  int n = 0;
  for (auto& e : entries_) {
    if (!e->dead && go && e->object.get() == go) ++n;
  }
  return n;
}

void TweenSystem::AddComponent(TweenAnimation* t) {
  // Keeps a component listed once; adding it again moves it to the end of the update order.
  RemoveComponent(t);
  components_.emplace_back(t);
}

void TweenSystem::RemoveComponent(TweenAnimation* t) {
  std::erase_if(components_, [t](const Ref<TweenAnimation>& r) { return !r || r.get() == t; });
}

void TweenSystem::Step(Entry& e, float dt, float unscaledDt, uint64_t frame) {
  GameObject* go = e.object.get();
  if (!go || !e.writer->target()) {
    e.dead = true;
    return;
  }
  // Returns before any time is added, so an inactive object holds both its delay and its motion
  // where they are.
  if (!go->activeInHierarchy()) return;
  // A tween made during this frame shows its start now and moves from the next frame on.
  if (e.createdFrame != frame) e.elapsed += e.timing.ignoreTimeScale ? unscaledDt : dt;
  TweenProgress p = EvaluateTween(e.timing, e.elapsed);
  if (!p.begun) return;
  // Runs once, when the delay is over. Until then an older tween of the same kind keeps going. It
  // is stopped before Capture, so the new tween starts from the last value the old one wrote.
  if (!e.begun) {
    e.begun = true;
    if (e.kind != 0) {
      uint64_t self = e.id;
      int kind = e.kind;
      StopWhere([&](const Entry& o) {
        return o.id != self && o.begun && o.kind == kind && o.object.get() == go;
      });
    }
    if (!e.writer->Capture()) {
      e.dead = true;
      return;
    }
  }
  e.writer->Write(p.factor, p.raw);
  if (!p.finished) return;
  // Set before the callbacks run, so IsRunning and Count no longer report this tween inside them.
  e.dead = true;
  // Copies: the callbacks may make tweens, which can move the entry list.
  OperationCall call = e.oncomplete;
  std::function<void()> action = e.oncompleteAction;
  if (!call.op.empty()) RunTweenCallback("A tween's completion call", [&] { call.Invoke(); });
  RunTweenCallback("A tween's completion call", action);
}

void TweenSystem::Advance(float dt, float unscaledDt) {
  uint64_t frame = engine_.time().frameCount;
  // By index: callbacks may add tweens, which then start in this same step.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The entry lives on the heap behind its unique_ptr, so this pointer stays good when an added
    // tween makes the vector reallocate.
    Entry* e = entries_[i].get();
    if (!e->dead) Step(*e, dt, unscaledDt, frame);
  }
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });

  // Walks a copy, so AddComponent and RemoveComponent may change the member list meanwhile. A
  // component added during the walk first advances in the next step.
  auto comps = components_;
  for (auto& ref : comps) {
    TweenAnimation* t = ref.get();
    if (t && t->isActiveAndEnabled()) t->Advance(dt, unscaledDt, frame);
  }
  std::erase_if(components_, [](const Ref<TweenAnimation>& r) { return !r; });
}

}  // namespace bl
