#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// An incoming call on the road: when the player's car drives into this trigger the phone
// picture shows and trembles, with a button to take the call and one to reject it; either
// ends the ringing. Every new entry rings again.
class PhoneEnabler : public Behaviour {
 public:
  Ref<GameObject> Phone;
  Ref<GameObject> CallAttend;  // invokes AttendCall
  Ref<GameObject> CallCut;     // invokes CutCall

  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

  void AttendCall();
  void CutCall();
  // Trembles the phone by up to `ShakeAmount` every 0.01 s until EndShake (the length is
  // not used: the phone rings until it is answered).
  void ShakeCamera(float ShakeAmount, float ShakeLength);
  void StartShake();
  void EndShake();

  float amount() const { return amount_; }
  bool ringing() const { return IsInvoking("StartShake"); }

 private:
  void HangUp();
  float amount_ = 0;
  double lastStep_ = -1;  // game time of the last tremble step
};

}  // namespace bl
