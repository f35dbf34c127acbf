#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace bl {

class Collider;
struct Collision;

// A component with an enabled flag and the lifecycle hooks, in this order:
// Awake (first active in hierarchy), OnEnable (each time it becomes enabled and active),
// Start (once, before its first Update, only while enabled and active), Update /
// LateUpdate per frame, FixedUpdate per physics step, OnDisable, OnDestroy.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // True for what must go on over a paused game (see Engine::PauseGame).
  virtual bool runsWhileGamePaused() const { return false; }

  // Contacts of colliders on this object (or of the other object's colliders against it).
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

  // Starts a routine owned by this behaviour: its first step runs inside this call. It
  // ends when this behaviour's object is deactivated or destroyed (not when disabled).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  // Ends this behaviour's routines; its scheduled calls (Invoke) go on: CancelInvoke ends those.
  void StopAllRoutines();

  // Calls the public operation `op` (see Reflect) after `delay` seconds of game time.
  void Invoke(const std::string& op, float delay);
  void InvokeRepeating(const std::string& op, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& op);
  bool IsInvoking(const std::string& op) const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class World;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable called and OnDisable not yet
  bool startQueued_ = false;
  int activeIndex_ = -1;  // slot in the world's list of running behaviours
};

}  // namespace bl
