/*
 * Keeps suspended coroutines and delayed named calls, and picks them up again from the frame loop.
 * The caller sets the clock, then runs the timed, physics and end-of-frame steps. Resuming a
 * routine runs it until an awaiter records a new wait on its entry, or until it finishes and its
 * waiting parent goes on. Clock and next-frame waits are queued by id, while physics and
 * end-of-frame waits are found by scanning the entries. Game code may start or stop routines in
 * the middle of a step, so ids are looked up again before use and a routine on the call stack is
 * destroyed after it suspends.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace bl {
namespace {
// Float sums of frame times drift; a wait counts as over within a microsecond.
constexpr double kEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

// Waits are measured against these copies, so time stands still for the scheduler until the next
// call.
void Scheduler::SetClock(uint64_t frame, double gameTime, double realTime) {
  frame_ = frame;
  gameTime_ = gameTime;
  realTime_ = realTime;
}

RoutineEntry* Scheduler::Create(Routine::Handle h, Behaviour* owner) {
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextId_++;
  e->handle = h;
  e->owner = owner;
  if (owner) e->ownerId = owner->id();
  // The awaiters receive just a coroutine handle; this link leads them back to the entry.
  h.promise().entry = e.get();
  auto* raw = e.get();
  entries_.emplace(raw->id, std::move(e));
  return raw;
}

RoutineHandle Scheduler::Start(Routine routine, Behaviour* owner) {
  if (!routine) return {};
  // The refused routine is still owned by the parameter, which destroys the frame on return
  // without running its body.
  if (owner && !owner->gameObject()->activeInHierarchy()) {
    Log::Format("Routine not started: '{}' is inactive", owner->gameObject()->name());
    return {};
  }
  auto* e = Create(routine.release(), owner);
  // The first step may run to the end and free the entry, so the id is read beforehand. The
  // returned handle can therefore name a routine that is already over.
  uint64_t id = e->id;
  Resume(e);
  return RoutineHandle{id};
}

// The child shares its parent's owner, so stopping that behaviour's routines covers both.
// Returning false tells the co_await not to suspend the parent.
bool Scheduler::StartChild(Routine::Handle child, RoutineEntry* parent) {
  auto* e = Create(child, parent->owner);
  e->ownerId = parent->ownerId;
  e->parent = parent->id;
  uint64_t id = e->id;
  // Set before the child runs: the parent's running count is still above 0 here, which keeps
  // Finish from resuming it a second time.
  parent->state = RoutineEntry::State::WaitChild;
  Resume(e);
  // Finished (or ended) in its first step: the parent goes on without suspending.
  if (!entries_.count(id)) {
    parent->state = RoutineEntry::State::Running;
    return false;
  }
  return true;
}

// With game time at 2.0, a wait of 0.5 stores 2.5 in until. The frame number is stored too, so a
// wait of 0 still has to see a later frame.
void Scheduler::BeginWait(RoutineEntry* e, RoutineEntry::State s, double seconds) {
  e->state = s;
  e->sinceFrame = frame_;
  e->seq = nextSeq_++;
  if (s == RoutineEntry::State::WaitGame) e->until = gameTime_ + seconds;
  if (s == RoutineEntry::State::WaitReal) e->until = realTime_ + seconds;
  if (s == RoutineEntry::State::WaitGame || s == RoutineEntry::State::WaitReal ||
      s == RoutineEntry::State::WaitFrame) {
    waiting_.push_back(e->id);
  }
}

bool Scheduler::OwnerAlive(const RoutineEntry* e) const {
  if (!e->owner) return true;
  // The id is resolved instead of following the owner pointer, which may dangle once the behaviour
  // is gone.
  auto* o = Object::Resolve(e->ownerId);
  if (!o) return false;
  auto* b = static_cast<Behaviour*>(o);
  return !b->pendingDestroy() && b->gameObject()->activeInHierarchy();
}

void Scheduler::Resume(RoutineEntry* e) {
  e->state = RoutineEntry::State::Running;
  // While this count is above 0, Destroy merely marks the entry, because a coroutine frame must
  // not be destroyed while it is executing.
  ++e->running;
  e->handle.resume();
  --e->running;
  auto& p = e->handle.promise();
  // An exception in a child is logged here and goes no further: the parent is resumed as after a
  // normal end.
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      Log::Format("Routine ended by an error: {}", ex.what());
    } catch (...) {
      Log::Write("Routine ended by an error");
    }
    p.error = nullptr;
    Finish(e);
    return;
  }
  if (e->cancelled) {
    Destroy(e);
    return;
  }
  if (e->handle.done()) Finish(e);
}

// The parent id is copied first because Destroy frees the entry. A parent stopped in the meantime
// is missing from the map, and then nothing is resumed.
void Scheduler::Finish(RoutineEntry* e) {
  uint64_t parent = e->parent;
  Destroy(e);
  if (parent) {
    auto it = entries_.find(parent);
    // A parent still on the stack is inside the await that started this child: it goes on
    // by itself when that await returns.
    if (it != entries_.end() && it->second->state == RoutineEntry::State::WaitChild &&
        !it->second->cancelled && it->second->running == 0) {
      Resume(it->second.get());
    }
  }
}

void Scheduler::Destroy(RoutineEntry* e) {
  if (e->running > 0) {  // on the call stack: end it once it suspends
    e->cancelled = true;
    return;
  }
  auto it = entries_.find(e->id);
  if (it == entries_.end()) return;
  // The entry leaves the map before its frame is destroyed, so destructors of the routine's locals
  // that call the scheduler no longer find it.
  auto owned = std::move(it->second);
  entries_.erase(it);
  owned->handle.destroy();
}

void Scheduler::Stop(RoutineHandle h) {
  // Ids start at 1, so an empty handle finds nothing.
  auto it = entries_.find(h.id);
  if (it == entries_.end()) return;
  RoutineEntry* e = it->second.get();
  uint64_t parent = e->parent;
  Destroy(e);
  // A parent waiting on a stopped routine goes on next frame.
  if (parent) {
    auto pit = entries_.find(parent);
    if (pit != entries_.end() && pit->second->state == RoutineEntry::State::WaitChild) {
      BeginWait(pit->second.get(), RoutineEntry::State::WaitFrame, 0);
    }
  }
}

void Scheduler::StopRoutines(const Behaviour* owner) {
  // Collected first, because Destroy erases from the map being walked. The id is compared as well
  // as the pointer, since a new behaviour can reuse an old address.
  std::vector<RoutineEntry*> victims;
  for (auto& [id, e] : entries_) {
    if (e->owner == owner && e->ownerId == owner->id()) victims.push_back(e.get());
  }
  for (auto* e : victims) Destroy(e);
}

void Scheduler::StopAll(const Behaviour* owner) {
  StopRoutines(owner);
  for (auto& inv : invokes_) {
    // Marked rather than erased: RunTimed may be holding a pointer to this entry and removes it at
    // its end.
    if (inv->owner == owner) inv->cancelled = true;
  }
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  auto it = entries_.find(h.id);
  return it != entries_.end() && !it->second->cancelled;
}

void Scheduler::Invoke(Behaviour* owner, const std::string& op, double delay, double rate) {
  auto inv = std::make_unique<InvokeEntry>();
  inv->owner = owner;
  inv->ownerId = owner->id();
  inv->op = op;
  // There is no later-frame condition as there is for waits: a delay of 0 is due at the next
  // RunTimed, even in the same frame.
  inv->until = gameTime_ + delay;
  inv->rate = rate;
  inv->seq = nextSeq_++;
  invokes_.push_back(std::move(inv));
}

void Scheduler::CancelInvoke(const Behaviour* owner, const std::string* op) {
  for (auto& inv : invokes_) {
    // A null op cancels every scheduled call of the owner.
    if (inv->owner == owner && (!op || inv->op == *op)) inv->cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string& op) const {
  for (auto& inv : invokes_) {
    if (inv->owner == owner && !inv->cancelled && inv->op == op) return true;
  }
  return false;
}

void Scheduler::RunTimed() {
  struct Ready {
    uint64_t seq;
    uint64_t routine;   // or 0
    InvokeEntry* call;  // or null
  };
  std::vector<Ready> ready;
  std::vector<uint64_t> still;
  still.reserve(waiting_.size());
  for (uint64_t id : waiting_) {
    auto it = entries_.find(id);
    // Stopping a routine leaves its id in the queue; it is dropped here.
    if (it == entries_.end()) continue;
    RoutineEntry* e = it->second.get();
    bool due = false;
    switch (e->state) {
      case RoutineEntry::State::WaitGame:
        due = frame_ > e->sinceFrame && gameTime_ + kEpsilon >= e->until;
        break;
      case RoutineEntry::State::WaitReal:
        due = frame_ > e->sinceFrame && realTime_ + kEpsilon >= e->until;
        break;
      case RoutineEntry::State::WaitFrame:
        due = frame_ > e->sinceFrame;
        break;
      default:  // no longer waiting on the clock
        continue;
    }
    if (due) {
      ready.push_back({e->seq, id, nullptr});
    } else {
      still.push_back(id);
    }
  }
  // Must precede the resumes below, which append new waits to waiting_.
  waiting_ = std::move(still);
  for (auto& inv : invokes_) {
    if (!inv->cancelled && gameTime_ + kEpsilon >= inv->until) {
      ready.push_back({inv->seq, 0, inv.get()});
    }
  }
  // Waits and calls draw from one counter, so both kinds run in the order they were scheduled.
  std::sort(ready.begin(), ready.end(), [](const Ready& a, const Ready& b) { return a.seq < b.seq; });

  // Invokes may add invokes: keep the current ones alive while running them.
  for (auto& r : ready) {
    if (r.routine) {
      // Something run earlier in this loop may have stopped this routine.
      auto it = entries_.find(r.routine);
      if (it == entries_.end()) continue;
      RoutineEntry* e = it->second.get();
      if (!OwnerAlive(e)) {
        Destroy(e);
        continue;
      }
      Resume(e);
    } else {
      InvokeEntry* inv = r.call;
      if (inv->cancelled) continue;
      auto* o = Object::Resolve(inv->ownerId);
      if (!o) {
        inv->cancelled = true;
        continue;
      }
      auto* b = static_cast<Behaviour*>(o);
      if (!b->gameObject()->activeInHierarchy() || b->pendingDestroy()) {
        inv->cancelled = true;
        continue;
      }
      // Rescheduled before the call, so the operation can cancel its own repeats. Counting from
      // the old due time avoids drift: due at 1.0 with rate 0.5 and run at 1.03, it is next due at
      // 1.5. The minimum of 1e-4 keeps a rate of 0 moving forward.
      if (inv->rate >= 0) {
        inv->until += std::max(inv->rate, 1e-4);
        inv->seq = nextSeq_++;
      } else {
        inv->cancelled = true;
      }
      std::string op = inv->op;
      if (!InvokeOperation(*b, op, OpArg{})) {
        Log::Format("Invoke: '{}' has no operation '{}'", b->gameObject()->name(), op);
      }
    }
  }
  std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& i) { return i->cancelled; });
}

void Scheduler::RunEndOfFrame() {
  std::vector<RoutineEntry*> due;
  for (auto& [id, e] : entries_) {
    // A wait begun earlier in this same frame already counts, unlike the timed waits.
    if (e->state == RoutineEntry::State::WaitEndOfFrame && e->sinceFrame <= frame_) {
      due.push_back(e.get());
    }
  }
  std::sort(due.begin(), due.end(),
            [](const RoutineEntry* a, const RoutineEntry* b) { return a->seq < b->seq; });
  // A routine that waits for the end of frame again while this loop runs is not in the list a
  // second time, so it continues at the next call.
  std::vector<uint64_t> ids;
  for (auto* e : due) ids.push_back(e->id);
  for (uint64_t id : ids) {
    auto it = entries_.find(id);
    if (it == entries_.end()) continue;
    RoutineEntry* e = it->second.get();
    if (e->state != RoutineEntry::State::WaitEndOfFrame) continue;
    if (!OwnerAlive(e)) {
      Destroy(e);
      continue;
    }
    Resume(e);
  }
}

void Scheduler::RunPhysicsStep() {
  std::vector<std::pair<uint64_t, uint64_t>> due;  // seq, id
  for (auto& [id, e] : entries_) {
    if (e->state == RoutineEntry::State::WaitPhysics) due.push_back({e->seq, id});
  }
  std::sort(due.begin(), due.end());
  for (auto [seq, id] : due) {
    auto it = entries_.find(id);
    if (it == entries_.end()) continue;
    RoutineEntry* e = it->second.get();
    // A different seq means the routine has begun another physics wait since the list was made,
    // and that one belongs to a later step.
    if (e->state != RoutineEntry::State::WaitPhysics || e->seq != seq) continue;
    if (!OwnerAlive(e)) {
      Destroy(e);
      continue;
    }
    Resume(e);
  }
}

void Scheduler::Clear() {
  for (auto& [id, e] : entries_) {
    // Entries do not destroy their coroutine frames themselves, so this has to happen before the
    // map is emptied.
    if (e->handle) e->handle.destroy();
  }
  entries_.clear();
  waiting_.clear();
  invokes_.clear();
}

// Awaiters.

bool Routine::await_suspend(Handle awaiting) {
  RoutineEntry* parent = awaiting.promise().entry;
  // release() hands the frame to the scheduler, so the awaited Routine object no longer destroys
  // it.
  return Engine::Current().scheduler().StartChild(release(), parent);
}

// Records the wait on the entry; the coroutine then suspends and control returns to Resume.
void WaitAwaiter::await_suspend(Routine::Handle h) const {
  RoutineEntry* e = h.promise().entry;
  auto& s = Engine::Current().scheduler();
  switch (kind) {
    case Kind::GameTime:
      s.BeginWait(e, RoutineEntry::State::WaitGame, seconds);
      break;
    case Kind::RealTime:
      s.BeginWait(e, RoutineEntry::State::WaitReal, seconds);
      break;
    case Kind::NextFrame:
      s.BeginWait(e, RoutineEntry::State::WaitFrame, 0);
      break;
    case Kind::EndOfFrame:
      s.BeginWait(e, RoutineEntry::State::WaitEndOfFrame, 0);
      break;
    case Kind::PhysicsStep:
      s.BeginWait(e, RoutineEntry::State::WaitPhysics, 0);
      break;
  }
}

}  // namespace bl

