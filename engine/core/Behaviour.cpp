/*
 * Carries the enabled flag and passes routines and delayed calls on to the current engine's
 * scheduler, with this behaviour as their owner so that they can be found and ended by it.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace bl {

void Behaviour::SetEnabled(bool on) {
  // Setting the same value again does nothing, so the world hears only of real changes.
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an object or an engine only the flag is kept.
  if (gameObject() && Engine::HasCurrent()) Engine::Current().world().OnEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !pendingDestroy() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return Engine::Current().scheduler().Start(std::move(routine), this);
}
void Behaviour::StopCoroutine(RoutineHandle h) { Engine::Current().scheduler().Stop(h); }
void Behaviour::StopAllRoutines() { Engine::Current().scheduler().StopRoutines(this); }

void Behaviour::Invoke(const std::string& op, float delay) {
  // The -1 stands where InvokeRepeating passes its rate, and marks a single call.
  Engine::Current().scheduler().Invoke(this, op, delay, -1);
}
void Behaviour::InvokeRepeating(const std::string& op, float delay, float rate) {
  Engine::Current().scheduler().Invoke(this, op, delay, rate);
}
// A null operation cancels them all; the overload below passes the one to cancel.
void Behaviour::CancelInvoke() { Engine::Current().scheduler().CancelInvoke(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& op) {
  Engine::Current().scheduler().CancelInvoke(this, &op);
}
bool Behaviour::IsInvoking(const std::string& op) const {
  return Engine::Current().scheduler().IsInvoking(this, op);
}

}  // namespace bl
