#include "game/gameplay/ParkingScenario.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/common/StoryEnding.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/LevelScore.h"
#include "packages/tween/TweenAnimation.h"
#include "services/Analytics.h"

namespace bl {

void ParkingScenario::Reflect(Reflector& r) {
  r.field("gameControls", gameControls)
      .field("confettis", confettis)
      .field("isLevel6EndAnim", isLevel6EndAnim)
      .field("isLevel7EndAnim", isLevel7EndAnim)
      .field("isLevel9EndAnim", isLevel9EndAnim);
}

void ParkingScenario::Start() {
  if (GameObject* cam = Engine::Current().world().Find("Camera")) {
    cameraAnim = cam->GetComponent<Animation>();
    camera_ = cam->GetComponent<Camera>();
  }
  successSFX = gameObject()->GetComponent<AudioSource>();
}

void ParkingScenario::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  // Once per level: a frozen car still turns on the spot and can slip out of the bay and
  // back in, which must not pay the level twice or open the panel again.
  if (arrived_) return;
  arrived_ = true;
  if (Rigidbody* body = other.attachedRigidbody())
    body->SetConstraints(RigidbodyConstraints::FreezePosition);
  if (cameraAnim) cameraAnim->Play();
  for (auto& c : confettis) {
    if (c) c->SetActive(true);
  }
  double wait = 1;
  bool showPanel = true;
  // A story level ends with its own routine, which opens the panel itself.
  auto handOver = [&](StoryEnding* ending) {
    wait = 0;
    showPanel = false;
    if (ending) ending->EndingAnim();
  };
  const int story = isLevel6EndAnim ? 6 : isLevel7EndAnim ? 7 : isLevel9EndAnim ? 9 : 0;
  if (story) {
    StoryEnding* ending = nullptr;
    for (StoryEnding* e : Engine::Current().world().FindObjectsOfType<StoryEnding>()) {
      if (e->storyLevel() == story) ending = e;
    }
    handOver(ending);
  }
  StartCoroutine(Completion(wait, showPanel));
  if (successSFX && !successSFX->clip.empty()) successSFX->PlayOneShot(successSFX->clip);
  // Sent only for a clear that was saved: the event says the level is done for good.
  if (const Mode* mode = ModeCatalogue::Get().LessonMode(); mode && recorded_) {
    Analytics::DesignEvent(mode->completedEvent + std::to_string(MenuManagerStatics::currentLevelNum + 1));
  }
}

Routine ParkingScenario::Completion(double wait, bool showPanel) {
  const int n = MenuManagerStatics::currentLevelNum;
  // A bay ends a lesson: it moves the lesson mode's progress on, with the coins, in one write.
  if (const Mode* mode = ModeCatalogue::Get().LessonMode()) {
    const int unlocked = mode->StoredProgress();
    std::optional<int32_t> progress;
    if (n >= unlocked) progress = mode->UnlockedAfter(n, unlocked);
    recorded_ = RecordLevelCleared(mode->progressKey, progress, mode->LevelCoins(n));
    GuiManager::levelcoins = mode->LevelCoins(n);
    if (LevelScore* score = LevelScore::instance.get()) score->LevelCleared(mode->name, n);
  }
  co_await Wait(1);
  if (gameControls) {
    if (auto* t = gameControls->GetComponent<TweenAnimation>()) t->Play();
  }
  co_await Wait(wait);
  if (!showPanel) co_return;
  if (GuiManager* gui = GuiManager::instance.get()) gui->LevelCleared();
  co_await Wait(1);
  // The panel now covers the level; stop drawing it.
  if (camera_) camera_->farClipPlane = 1;
}

}  // namespace bl
