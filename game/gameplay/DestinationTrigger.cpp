/*
 * Ends a level when the player's car enters the goal. Start sets the goal pulsing; OnTriggerEnter
 * then stops the car, records progress and coins, scores the level and starts Celebration, which
 * plays its rounds and at last opens the panel. The saving comes before the coroutine because the
 * panel reads what was saved. Without a current mode nothing is recorded, but the celebration
 * still runs.
 */
#include "game/gameplay/DestinationTrigger.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/LevelScore.h"
#include "packages/tween/Tween.h"
#include "services/Analytics.h"

namespace bl {

void DestinationTrigger::Reflect(Reflector& r) {
  r.field("winSfx", winSfx)
      .field("winParticlesEffect", winParticlesEffect)
      .field("sizeIncrement", sizeIncrement, Range::Between(-100, 100))
      .field("scaleUpTime", scaleUpTime, Range::Between(0, 3600))
      .field("delay", delay, Range::Between(0, 3600))
      .field("camera", camera)
      .field("timer", timer, Range::Between(0, 100));
}

void DestinationTrigger::Start() {
  // The target is the present scale plus the increment, so a goal of scale 1 swings between 1 and
  // 1.2 with the default of 0.2.
  Tween::ScaleTo(gameObject(), {.scale = transform().localScale() + glm::vec3(sizeIncrement),
                                .time = scaleUpTime,
                                .delay = delay,
                                .easetype = Ease::InOutBack,
                                .looptype = LoopType::pingPong});
  chain = Engine::Current().world().FindWithTag("ChainedCarParent");
  if (chain) chain->SetActive(false);
}

void DestinationTrigger::OnTriggerEnter(Collider& other) {
  // The flag is set at the first arrival, so a second contact of the same car cannot pay the coins
  // again.
  if (arrived_ || !other.gameObject()->CompareTag("Player")) return;
  arrived_ = true;
  // A kinematic body no longer answers to forces, so the car does not roll on through the goal.
  if (Rigidbody* body = other.attachedRigidbody()) body->SetKinematic(true);
  // Arrival happens once.
  if (auto* own = gameObject()->GetComponent<Collider>()) own->SetEnabled(false);

  const int n = MenuManagerStatics::currentLevelNum;
  const Mode* mode = CurrentMode();
  bool recorded = false;  // the event only for a clear that was saved
  if (mode) {
    // Progress and coins go in before the celebration can open the panel, which reads them.
    const int stored = mode->StoredProgress();
    std::optional<int32_t> progress;
    // Replaying an earlier level leaves this empty, so stored progress is not set back: with 5
    // stored, clearing index 2 passes no progress, only coins.
    if (n >= stored) progress = mode->UnlockedAfter(n, stored);
    const int coins = mode->LevelCoins(n);
    recorded = RecordLevelCleared(mode->progressKey, progress, coins);
    GuiManager::levelcoins = coins;
    if (LevelScore* score = LevelScore::instance.get()) score->LevelCleared(mode->name, n);
  }
  StartCoroutine(Celebration());
  if (mode) {
    // Levels are counted from 0 inside and from 1 in the event name, so index 4 ends in "5".
    if (recorded) Analytics::DesignEvent(mode->completedEvent + std::to_string(n + 1));
    if (mode->goalTurnsGreen) Tween::ColorTo(gameObject(), {.color = Color(0, 1, 0, 1), .time = 0.5f});
  }
  if (GuiManager* gui = GuiManager::instance.get()) gui->PlayGameplayAnim();
}

Routine DestinationTrigger::Celebration() {
  if (camera) camera->Play();
  auto* sound = gameObject()->GetComponent<AudioSource>();
  // Starting from 0, rounds play at about 0, 1 and 2 s and the panel follows at 3 s. A start value
  // of 3 or more skips the rounds and opens it at once.
  while (timer < 3) {
    for (auto& effect : winParticlesEffect) {
      if (!effect) continue;
      if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Emit(100);
      if (sound && !winSfx.empty()) sound->PlayOneShot(winSfx);
    }
    co_await Wait(1);
    ++timer;
  }
  if (GuiManager* gui = GuiManager::instance.get()) gui->LevelCleared();
}

}  // namespace bl
