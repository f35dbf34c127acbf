/*
 * Gathers the registration calls of the engine modules, the packages and the game art behind one
 * entry point, and connects the UI event system to the physics raycast.
 */
#include "game/common/GameComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIComponents.h"
#include "game/art/GameArt.h"
#include "packages/path/PathComponents.h"
#include "packages/tween/TweenComponents.h"
#include "packages/vehicle/VehicleComponents.h"

namespace bl {

void RegisterGameComponents() {
  // The flag goes up before the calls, so a repeated or nested call returns at once; it is a plain
  // bool without a lock, so concurrent first calls are not guarded against.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreComponents();
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterUIComponents();
  RegisterAudioComponents();
  RegisterParticleComponents();
  RegisterAnimationComponents();
  RegisterTweenComponents();
  RegisterPathComponents();
  RegisterVehicleComponents();
  RegisterGameArt();
  // Taps that no widget takes reach the colliders of the world (the car-escape lot, the
  // showroom car).
  EventSystem::SetWorldRaycast(&Physics::RaycastObject);
}

}  // namespace bl
