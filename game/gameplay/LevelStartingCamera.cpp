/*
 * Poses the intro camera at a level's start point, flies it to `target` and then gives the view to
 * the gameplay camera. Start picks the pose and either stands aside at once or switches the
 * gameplay camera off and starts Flight, whose only job is to let Update begin moving after a
 * second. Update glides the camera every frame and, once near enough, starts HandOver, which waits
 * two seconds before bringing in the gameplay view. If a wait cue is up before that, GiveWay ends
 * the flight instead; `done` keeps the two endings from both starting.
 */
#include "game/gameplay/LevelStartingCamera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerCues.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/HandOverState.h"
#include "game/common/InRange.h"
#include "game/common/LevelRecord.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/fadescript.h"
#include "game/levels/LevelInfo.h"

namespace bl {

void LevelStartingCamera::Reflect(Reflector& r) {
  r.field("mode1StartingPos", mode1StartingPos)
      .field("mode2StartingPos", mode2StartingPos)
      .field("mode3StartingPos", mode3StartingPos)
      .field("oneTouchModeStartingPos", oneTouchModeStartingPos)
      .field("drivingModeStartingPos", drivingModeStartingPos)
      .field("startEngineBtn", startEngineBtn)
      .field("fadeScript", fadeScript)
      .field("gameplayCamera", gameplayCamera)
      .field("target", target)
      .field("speed", speed, Range::Between(0, 10000))
      .field("rotationSpeed", rotationSpeed, Range::Between(0, 10000))
      .field("onlyAfterGridChoice", onlyAfterGridChoice)
      .field("holdCarUntilStart", holdCarUntilStart)
      .field("startOffset", startOffset, Range::Between(-1000, 1000))
      .field("startPitch", startPitch, Range::Between(-90, 90))
      .field("levels", levels)
      .field("setFirstLevel", setFirstLevel, Range::Between(-1, 1000));
}

void LevelStartingCamera::EnableGameplayCamera(bool on) {
  if (!gameplayCamera) return;
  if (auto* cam = gameplayCamera->GetComponent<Camera>()) cam->SetEnabled(on);
}

void LevelStartingCamera::Start() {
  using S = LevelSelectionNewStatics;
  // The order matters twice: the first raised flag wins, and an entry's index plus one is its set
  // number, as LevelStart and PlaceOf count sets.
  struct Choice {
    bool flag;
    std::string_view key;
    std::vector<Ref<Transform>>* points;
  } choices[] = {
      {S::basicMode1Status, keys::BasicMode1Level, &mode1StartingPos},
      {S::basicMode2Status, keys::BasicMode2Level, &mode2StartingPos},
      {S::basicMode3Status, keys::BasicMode3Level, &mode3StartingPos},
      {S::oneTouchModeStatus, keys::OneTouchModeLevel, &oneTouchModeStartingPos},
      {S::drivingModeStatus, keys::DrivingModeLevel, &drivingModeStartingPos},
  };
  int set = -1;
  for (int s = 0; s < 5 && set < 0; ++s) {
    if (choices[s].flag) set = s;
  }
  const bool chosen = set >= 0;
  if (chosen) {
    // The chosen level number, counted from 1; 0 or past the points leaves the scene's pose.
    int number = PlayerPrefs::GetInt(choices[set].key);
    // "Next" plays on from the level chosen on the grid, and the flags still name that
    // one: the flight is for the level being loaded when it lies in a set.
    if (MenuManagerStatics::modeLoaded) {
      const LevelPlace playing =
          levelmap::PlaceOf(*MenuManagerStatics::modeLoaded, MenuManagerStatics::currentLevelNum);
      // Set 0 means the level being loaded lies in no set, so the grid's choice stands. A level at
      // set 3, number 4 gives index 2 here, hence mode3StartingPos[3].
      if (playing.set != 0) {
        set = playing.set - 1;
        number = playing.numberInSet;
      }
    }
    const std::vector<Ref<Transform>>& points = *choices[set].points;
    const Transform* p = nullptr;
    // LevelStart is asked only when the set has no points of its own. A filled array that is too
    // short leaves `p` null and does not fall back to it.
    if (!points.empty()) {
      if (InRange(points, number - 1)) p = points[number - 1].get();
    } else {
      p = LevelStart(set + 1, number);
    }
    if (p) {
      // The offset is turned by the start point's rotation, so it follows the way the point faces.
      // The pitch is multiplied on the right, which tilts the camera about its own x axis rather
      // than the world's.
      transform().SetPosition(p->position() + p->rotation() * startOffset);
      transform().SetRotation(p->rotation() * glm::quat(glm::vec3(glm::radians(startPitch), 0, 0)));
    }
  }
  if (!chosen && onlyAfterGridChoice) {
    EnableGameplayCamera(true);
    gameObject()->SetActive(false);
    return;
  }
  // Only one camera films the level at a time.
  EnableGameplayCamera(false);
  StartCoroutine(Flight());
}

// Turns a set and a number, both counted from 1, into a child of `levels`. With setFirstLevel[1]
// at 10, set 2 number 3 gives index 10 + 3 - 1 = 12. The result is null when the set is absent,
// the index runs past the children or the child has no LevelInfo, and the camera then keeps its
// scene pose.
Transform* LevelStartingCamera::LevelStart(int set, int number) const {
  if (!levels || !InRange(setFirstLevel, set - 1) || setFirstLevel[set - 1] < 0 || number < 1) return nullptr;
  const int index = setFirstLevel[set - 1] + number - 1;
  const auto& kids = levels->children();
  if (index >= static_cast<int>(kids.size())) return nullptr;
  auto* info = kids[index]->GetComponent<LevelInfo>();
  return info ? info->start.get() : nullptr;
}

Routine LevelStartingCamera::Flight() {
  co_await Wait(1);
  playScene = true;
}

void LevelStartingCamera::HoldCar() {
  // The level set-up switches the car on in its own start; hold it once it is there.
  if (held_ || !holdCarUntilStart) return;
  // Update calls this every frame, and `held_` is set only once an active car with a body was
  // frozen, so a car that appears late is still caught. Zeroing the velocity drops any speed it
  // gathered before that.
  for (GameObject* car : Engine::Current().world().FindGameObjectsWithTag("Player")) {
    if (!car->activeInHierarchy()) continue;
    if (auto* body = car->GetComponent<Rigidbody>()) {
      body->SetConstraints(RigidbodyConstraints::FreezePosition);
      body->SetVelocity(glm::vec3(0));
      held_ = true;
    }
  }
}

void LevelStartingCamera::GiveWay() {
  // Constraints are lifted only if HoldCar set them, so a freeze made elsewhere is left alone.
  if (held_) {
    for (GameObject* car : Engine::Current().world().FindGameObjectsWithTag("Player")) {
      if (!car->activeInHierarchy()) continue;
      if (auto* body = car->GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::None);
    }
    held_ = false;
  }
  done = true;
  gameObject()->SetActive(false);
}

void LevelStartingCamera::Update() {
  // The level's own opening has begun (its Start may come after this one's).
  if (!done && PlayerCues::current().waiting()) {
    GiveWay();
    return;
  }
  HoldCar();
  if (!playScene || !target) return;
  const float dt = Time::deltaTime();
  Transform& t = transform();
  // A share of the remaining distance, so the glide slows as it nears: speed 1 and a 0.02 s frame
  // cover 2% of what is left. The clamp makes a very long frame land on the target instead of
  // overshooting it.
  const float move = std::clamp(speed * dt, 0.f, 1.f);
  t.SetPosition(t.position() + (target->position() - t.position()) * move);
  if (rotateNow) {
    const float turn = std::clamp(rotationSpeed * dt, 0.f, 1.f);
    t.SetRotation(glm::slerp(t.rotation(), target->rotation(), turn));
  }
  const float distance = glm::length(target->position() - t.position());
  // The camera keeps gliding during HandOver's wait, so `done` is what stops a second HandOver
  // from starting on the next frame.
  if (distance < kHandOverDistance && !done) {
    done = true;
    StartCoroutine(HandOver());
    return;
  }
  if (distance < kTurnDistance) rotateNow = true;
}

Routine LevelStartingCamera::HandOver() {
  co_await Wait(2);
  if (fadeScript) {
    if (auto* fade = fadeScript->GetComponent<fadescript>()) fade->SetEnabled(true);
  }
  // The car stays frozen here; releasing it is left to the button.
  if (startEngineBtn) startEngineBtn->SetActive(true);
  EnableGameplayCamera(true);
  gameObject()->SetActive(false);
}

}  // namespace bl
