/*
 * Shows a ringing phone with its two buttons when the player enters the trigger, and shakes it
 * until the call is answered or cut. Both buttons end in HangUp, which undoes what the trigger
 * began: the repeating shake, the visible objects and the requested press.
 */
#include "game/story/PhoneEnabler.h"

#include "engine/core/PlayerCues.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/UserSettings.h"
#include "engine/physics/Collider.h"
#include "game/story/StoryHelpers.h"

namespace bl {

using story::Show;

void PhoneEnabler::Reflect(Reflector& r) {
  r.field("Phone", Phone).field("CallAttend", CallAttend).field("CallCut", CallCut);
  r.op("AttendCall", this, &PhoneEnabler::AttendCall)
      .op("CutCall", this, &PhoneEnabler::CutCall)
      .op("StartShake", this, &PhoneEnabler::StartShake)
      .op("EndShake", this, &PhoneEnabler::EndShake);
}

void PhoneEnabler::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  Show(Phone, true);
  Show(CallAttend, true);
  Show(CallCut, true);
  ShakeCamera(0.5f, 0);
  // Someone playing for the player answers it.
  PlayerCues::current().AskPress(*this, CallAttend.get());
}

void PhoneEnabler::AttendCall() { HangUp(); }
void PhoneEnabler::CutCall() { HangUp(); }

void PhoneEnabler::HangUp() {
  EndShake();
  Show(Phone, false);
  Show(CallAttend, false);
  Show(CallCut, false);
  PlayerCues::current().ClearPress(*this);
}

void PhoneEnabler::ShakeCamera(float ShakeAmount, float) {
  amount_ = ShakeAmount;
  // The repeat is known by its name, so EndShake must cancel with this same string.
  InvokeRepeating("StartShake", 0, 0.01f);
}

void PhoneEnabler::StartShake() {
  // With reduced motion the phone still appears and the repeat keeps running, but no step moves
  // it. The setting is read at each step, so a change takes effect during a call.
  if (amount_ <= 0 || !Phone || UserSettings::Current().reducedMotion) return;
  // Steps the scheduler still owes from earlier frames must not move the phone while the
  // game clock stands still.
  if (Time::time() == lastStep_) return;
  lastStep_ = Time::time();
  Random& rng = Random::Global();
  const float r1 = rng.value(), r2 = rng.value();
  Transform& t = Phone->transform();
  // Maps each draw to an offset around zero: with amount_ at 0.5, a draw of 0 gives -0.5, 0.5
  // gives 0 and 1 gives 0.5.
  t.SetPosition(t.position() + glm::vec3(r1 * 2 * amount_ - amount_, r2 * 2 * amount_ - amount_, 0));
}

void PhoneEnabler::EndShake() { CancelInvoke("StartShake"); }

}  // namespace bl
