/*
 * Pops the lot's props in one after another and then opens the lot to the clear-way ray. Awake
 * stores each prop's scale and shrinks it to zero, and PopIn grows it back before raising
 * throwRay, which CarEscape waits for. These flags and counters are static and survive a scene
 * reload, so Awake resets them for each new lot.
 */
#include "game/escape/CarEscapeLevelAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/ProgressKeys.h"
#include "game/escape/CarEscape.h"
#include "packages/tween/Tween.h"

namespace bl {

void CarEscapeLevelAnimator::Reflect(Reflector& r) {
  r.field("props", props).field("infoPointer", infoPointer).field("animateNow", animateNow);
  r.op("AnimateLevel", this, &CarEscapeLevelAnimator::AnimateLevel);
}

void CarEscapeLevelAnimator::Awake() {
  startingScale.clear();
  for (auto& p : props) {
    // An empty slot still gets an entry, which keeps the two lists in step by index.
    startingScale.push_back(p ? p->localScale() : glm::vec3(1));
    if (p) p->SetLocalScale(glm::vec3(0));
  }
  StartCoroutine(PopIn());
  throwRay = false;
  // A new lot on show: its moves start from nothing.
  CarEscape::moves = 0;
}

void CarEscapeLevelAnimator::AnimateLevel() { StartCoroutine(PopIn()); }

Routine CarEscapeLevelAnimator::PopIn() {
  co_await Wait(0.5);
  for (size_t i = 0; i < startingScale.size(); ++i) {
    if (i < props.size() && props[i]) {
      Tween::ScaleTo(props[i]->gameObject(),
                     {.scale = startingScale[i], .time = 0.5f, .easetype = Ease::OutBack});
    }
    co_await Wait(0.05);
  }
  // Props start 0.05 s apart and take 0.5 s each, so this second lets the last one finish before
  // the ray is allowed.
  co_await Wait(1);
  throwRay = true;
  if (PlayerPrefs::GetInt(keys::TutorialEP) == 0) {
    // Stored before the pointer shows, so leaving partway does not bring it back.
    PlayerPrefs::SetInt(keys::TutorialEP, 1);
    StartCoroutine(Tutorial());
  }
  co_await NextFrame();
}

Routine CarEscapeLevelAnimator::Tutorial() {
  if (infoPointer) infoPointer->SetActive(true);
  co_await Wait(kPointerSeconds);
  if (infoPointer) infoPointer->SetActive(false);
  co_await NextFrame();
}

void CarEscapeLevelAnimator::Update() {
  if (animateNow) {
    animateNow = false;
    SceneManager& scenes = SceneManager::Get();
    scenes.LoadScene(scenes.GetActiveScene().buildIndex);
  }
  if (Engine::Current().input().touchCount() > 0) CarEscape::waitTimer = 0;
}

}  // namespace bl
