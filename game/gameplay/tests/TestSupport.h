#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/ads/AdsDisplayHelper.h"
#include "engine/scene/SceneLoader.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "packages/tween/TweenAnimation.h"

namespace bl::test {

// Stands in for the ad display policy and records what the game asks of it.
class FakeAds final : public AdsDisplayHelper {
 public:
  std::vector<std::string> calls;
  void DisplayAd(bool isInterstitialOnly) override {
    calls.push_back(isInterstitialOnly ? "DisplayAd(true)" : "DisplayAd(false)");
  }
  void DisplayBanner() override { calls.push_back("DisplayBanner"); }
  void HideRecBanner() override { calls.push_back("HideRecBanner"); }
  void DisplayRewardedAd() override { calls.push_back("DisplayRewardedAd"); }
  // Installed by hand: none of the policy's own start-up.
  void Awake() override {}
  void Start() override {}

  // Installs one that survives scene loads, as the real policy does.
  static FakeAds* Install() {
    GameObject* go = GameObject::Create("Ads");
    Engine::Current().world().DontDestroyOnLoad(go);
    auto* ads = go->AddComponent<FakeAds>();
    AdsDisplayHelper::instance = ads;
    return ads;
  }
};

// An editor-style tween that is only played by code: it scales its object to 1.
inline TweenAnimation* AddTween(GameObject* go, std::string id = "", float duration = 0.5f) {
  auto* t = go->AddComponent<TweenAnimation>();
  t->kind = TweenKind::Scale;
  t->endValue = PropertyValue::Vec3(glm::vec3(1));
  t->duration = duration;
  t->autoPlay = false;
  t->tweenId = std::move(id);
  // It was enabled with autoPlay on; enabled again, it no longer starts by itself.
  t->SetEnabled(false);
  t->SetEnabled(true);
  return t;
}

inline GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetActive(active);
  return go;
}

// Clips that started playing, by name, oldest first.
inline std::vector<std::string> PlayedClips() {
  std::vector<std::string> out;
  for (auto& s : AudioMixer::current().played()) out.push_back(s.clip);
  return out;
}

inline void ClearPlayed() { AudioMixer::current().ClearPlayed(); }

inline std::string ActiveScene() { return SceneManager::Get().GetActiveScene().name; }

// Scenes the level flow loads, as small files: each holds one object named after it.
inline std::string FixturesDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/fixtures";
}

// The fixture scenes with the shipped mode catalogue (a link to it from the fixture folder
// would lead out of its content folder, which the loader refuses).
inline void UseFixtureScenes(Harness& h) {
  std::string text, error;
  const std::string catalogue = h.engine().contentDir() + "/modes.json";
  if (!SceneLoader::ReadText(catalogue, text, error) || !ModeCatalogue::LoadText(text, catalogue, error)) {
    ADD_FAILURE() << error;
  }
  h.engine().SetContentDir(FixturesDir());
  h.scenes().SetBuildList({"Start", "Menu", "Career", "Advanced", "One Touch", "CarEscape"});
}

// Every test starts from a fresh process's statics.
inline void ResetStatics() {
  ResetHandOverState();
  AdsDisplayHelper::instance.reset();
}

}  // namespace bl::test
