/*
 * Enters the story level behaviours and the hit-feedback components into the component registry,
 * each under its class name as a string. A static flag makes the first call do the work and later
 * calls return at once.
 */
#include "game/story/StoryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/story/CollisionDetection.h"
#include "game/story/HitDialogue.h"
#include "game/story/Level5CutSceneTrigger.h"
#include "game/story/Level6Behaviour.h"
#include "game/story/Level7Behaviour.h"
#include "game/story/Level9Behaviour.h"
#include "game/story/PhoneEnabler.h"
#include "game/story/SpeechOnHit.h"
#include "game/story/VehicleCollisionDetector.h"
#include "game/story/VehicleShaker.h"
#include "game/story/driverAnimation.h"

namespace bl {

void RegisterStoryComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  // These strings are how data names a component type, so a renamed class must keep its old string
  // or the content has to change with it.
  r.Register<Level5CutSceneTrigger>("Level5CutSceneTrigger");
  r.Register<Level6Behaviour>("Level6Behaviour");
  r.Register<Level7Behaviour>("Level7Behaviour");
  r.Register<Level9Behaviour>("Level9Behaviour");
  r.Register<VehicleShaker>("VehicleShaker");
  r.Register<VehicleCollisionDetector>("VehicleCollisionDetector");
  r.Register<HitDialogue>("HitDialogue");
  r.Register<CollisionDetection>("CollisionDetection");
  r.Register<driverAnimation>("driverAnimation");
  r.Register<PhoneEnabler>("PhoneEnabler");
  r.Register<SpeechOnHit>("SpeechOnHit");
}

}  // namespace bl
