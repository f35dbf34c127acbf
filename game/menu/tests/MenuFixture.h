/*
 * Provides the fixture that menu tests share: a complete menu scene made in code, recorders for
 * analytics and device calls, and helpers that turn the level grids into values easy to compare. A
 * test calls Build, may then write saved settings or adjust objects, and runs a frame so that
 * MenuManager starts with all its references in place. Tests that loop over cases call Fresh
 * before each Build, because saved progress and static state would otherwise carry over. Locks and
 * Marks read the same lists of objects that Build hands to MenuManager.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/MemoryStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/menu/MenuManager.h"
#include "game/testing/GameHarness.h"
#include "services/RecordingAnalytics.h"
#include "services/RecordingDevice.h"

namespace bl::test {

// A menu scene built in code: every panel, both level grids with their locks and marks, and
// a garage of `cars` cars priced 1000 x index.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFixtureScenes(h);
  }

  // Builds the scene; MenuManager starts on the next frame.
  MenuManager* Build(int carCount = 12) {
    GameObject* root = GameObject::Create("Menu");
    // Makes a panel under the root with a chosen starting state. Only the main menu starts active,
    // and it and the loading panel get no tween.
    auto panel = [&](const char* name, bool active, bool tween) {
      GameObject* p = Child(root, name, active);
      if (tween) AddTween(p);
      return p;
    };
    GameObject* menuPanel = panel("MainMenu", true, false);
    GameObject* garage = panel("Garage", false, true);
    GameObject* quit = panel("QuitDialog", false, true);
    GameObject* modesPanel = panel("Modes", false, true);
    GameObject* levels = panel("Levels", false, true);
    GameObject* loading = panel("Loading", false, false);

    m = root->AddComponent<MenuManager>();
    m->menuPanel = menuPanel;
    m->carSelectionPanel = garage;
    m->quitPanel = quit;
    m->modesPanel = modesPanel;
    m->levelsPanel = levels;
    m->drivingLevels = Child(levels, "CareerGrid");
    m->OT_APLevels = Child(levels, "SharedGrid");
    m->musicBtn = Child(menuPanel, "MusicOn");
    m->logo = AddTween(Child(menuPanel, "Logo"), "2");
    GameObject* audio = Child(root, "Audio");
    m->musicSource = audio->AddComponent<AudioSource>();
    m->OneShotPlayer = Child(root, "OneShot")->AddComponent<AudioSource>();
    m->BtnPressClip = {"click", 0.2f};
    m->DontQuitClip = {"dont_quit", 0.5f};
    m->DoQuitClip = {"do_quit", 0.5f};
    m->carSelectAudioClip = {"car_select", 0.5f};
    m->noCash = {"no_cash", 0.5f};
    m->carUnlock = {"car_unlock", 0.5f};
    m->loadingPanel = loading;
    m->loadingBar = Child(loading, "Bar")->AddComponent<Image>();
    m->loadingBar->SetFillAmount(0);
    for (int i = 0; i < 2; ++i) m->coinsText.push_back(Child(root, "Coins")->AddComponent<Text>());
    m->settingsTweens.push_back(AddTween(Child(menuPanel, "Settings")));

    // Fills three parallel lists, so one index means the same level in each. Button names count
    // from 1 while indices count from 0: Level4 is index 3. The first level's lock starts hidden
    // and the others shown, while all marks start hidden.
    auto grid = [&](GameObject* parent, int n, std::vector<Ref<GameObject>>& locks,
                    std::vector<Ref<GameObject>>& shiners, std::vector<Ref<GameObject>>& lights) {
      for (int i = 0; i < n; ++i) {
        GameObject* button = Child(parent, "Level" + std::to_string(i + 1));
        locks.push_back(Child(button, "Lock", i > 0));
        shiners.push_back(Child(button, "Shine", false));
        lights.push_back(Child(button, "Highlight", false));
      }
    };
    // The lengths 10 and 20 are what the lock strings in the tests are written against. The second
    // grid serves both One Touch and Advanced.
    grid(m->drivingLevels.get(), 10, m->drivingModeLocks, m->careerShiners, m->careerHighlighters);
    grid(m->OT_APLevels.get(), 20, m->Ot_APModeLocks, m->advanceShiners, m->advanceHighlighters);

    m->prevCar = Child(garage, "Prev")->AddComponent<Button>();
    m->nextCar = Child(garage, "Next")->AddComponent<Button>();
    m->carNameText = Child(garage, "CarName")->AddComponent<Text>();
    GameObject* buy = Child(garage, "Buy", false);
    AddTween(buy);
    m->buyCar = buy;
    m->playBtn = Child(garage, "Play");
    GameObject* price = Child(garage, "Price", false);
    AddTween(price);
    // The Text sits on a child, while the price field below is given the parent that carries the
    // tween.
    Child(price, "Label")->AddComponent<Text>();
    m->price = price;
    GameObject* noCashObj = Child(garage, "NoCash");
    AddTween(noCashObj, "0");
    AddTween(noCashObj, "1");
    m->noCashObj = noCashObj;
    m->CarUnlockEffect = Child(garage, "Unlock")->AddComponent<ParticleSystem>();
    // The per-car lists are parallel as well: car 3 is named "Car name 3", costs 3000 and has 0.3
    // as its first spec value. Car 0 is free and the only one shown at the start.
    for (int i = 0; i < carCount; ++i) {
      m->cars.push_back(Child(garage, "Car" + std::to_string(i), i == 0));
      m->carNames.push_back("Car name " + std::to_string(i));
      m->carsPrices.push_back(1000 * i);
      m->carsPositions.push_back(0.5f);
      m->specsInfoClassObj.push_back({0.1f * i, 0.2f, 0.3f, 1.f});
    }
    // One bar for each of the four values in a car's spec entry.
    for (int i = 0; i < 4; ++i) {
      auto* bar = Child(garage, "Specs")->AddComponent<Image>();
      bar->SetFillAmount(0);
      m->specs.push_back(bar);
    }
    return m;
  }

  // An empty scene, an empty store and fresh statics, for the next case of a table.
  void Fresh() {
    // The old scene goes first, so its menu is no longer there when the store and statics are
    // replaced. A failed ASSERT here returns from Fresh only; the calling test carries on.
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Empty"));
    h.engine().SetStore(std::make_unique<MemoryStore>());
    // MenuManager keeps the launch flag and the chosen mode and level in statics, which outlive a
    // scene load and so need their own reset.
    ResetStatics();
    m = nullptr;
  }

  // What the lock marks of a grid show: one char per level, 'L' locked, '.' open.
  static std::string Locks(const std::vector<Ref<GameObject>>& locks) {
    // Gives ".LLLLLLLLL" for a grid of ten with only its first level open.
    std::string s;
    for (auto& l : locks) s += l->activeSelf() ? 'L' : '.';
    return s;
  }
  // Indices whose shiner and highlighter are both shown; -1 marks a shiner without its
  // highlighter (or the other way round).
  static std::vector<int> Marks(const std::vector<Ref<GameObject>>& shiners,
                                const std::vector<Ref<GameObject>>& lights) {
    std::vector<int> out;
    // Walks both lists by the index of the first, so lights needs at least as many entries as
    // shiners. A level with neither mark adds nothing; a grid marked properly at level 3 alone
    // gives {3}.
    for (size_t i = 0; i < shiners.size(); ++i) {
      bool s = shiners[i]->activeSelf(), l = lights[i]->activeSelf();
      if (s && l) out.push_back(static_cast<int>(i));
      if (s != l) out.push_back(-1);
    }
    return out;
  }

  GameHarness h;
  RecordingAnalytics analytics;
  RecordingDevice device;
  // Not owned: the component belongs to the scene, so this pointer is good only until another
  // scene is loaded.
  MenuManager* m = nullptr;
};

}  // namespace bl::test
