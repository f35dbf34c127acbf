/*
 * Builds a mode scene in code for gameplay tests, with no scene file to read. BuildModeScene is
 * the way in: it opens an empty scene, sets the choices the menu would have made, then builds the
 * GameManager, except for puzzles, and last the GuiManager, which borrows the chase camera from
 * it. Tests run a frame afterwards so that the components start before they are used. The raw
 * pointers gm, gui and chain belong to the scene built last and own nothing. Positions, sprite
 * names and presets are chosen so that a test can tell from the value which entry was used.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/common/Mode.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/testing/GameHarness.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleSettings.h"
#include "services/RecordingAnalytics.h"

namespace bl::test {

// A mode scene built in code: a GameManager holding 10 "Career", 20 "Advanced" and
// 20 "One Touch" levels (all off), three car variants, the chase camera and a GuiManager
// with its HUD. The scene is named after the mode, so a reload finds the fixture file of
// that name.
class ModeSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFixtureScenes(h);
  }

  // The empty scene the fixture is built into.
  void OpenScene(const std::string& name) {
    // A failed assertion leaves only this helper, not the test that called it, so the test body
    // still runs on.
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", name));
  }

  GameManager* BuildGameManager() {
    GameObject* root = GameObject::Create("GameManager");
    gm = root->AddComponent<GameManager>();
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, just under the starts at
    // 0.1. It reaches 200 units each way, enough for the farthest start at x = 190.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    chain = GameObject::Create("Chained");
    // GameManager is given no pointer to this object; the tag is what marks it.
    chain->SetTag("ChainedCarParent");

    for (int i = 0; i < 10; ++i) {
      LevelBehaviourObjects l;
      GameObject* level = GameObject::Create("Career " + std::to_string(i + 1));
      level->SetActive(false);
      l.levelObj = level;
      GameObject* start = Child(level, "Start");
      // Starts lie ten units apart along x: level index 3 is at (30, 0.1, 5). The other two modes
      // use z = -20, so a car's position also tells a Career start from theirs.
      start->transform().SetPosition({10.f * i, 0.1f, 5});
      start->transform().SetEulerAngles({0, 90, 0});
      l.positionRef = &start->transform();
      l.instructionBox = Child(level, "Box", false);
      l.instructionsText = Child(l.instructionBox.get(), "Label")->AddComponent<Text>();
      l.instructions = "Lesson " + std::to_string(i + 1);
      l.gameplay = Child(level, "Controls", false);
      l.bar = Child(level, "Bar", false);
      AddTween(l.bar.get());
      l.fillableBar = Child(l.bar.get(), "Fill")->AddComponent<Image>();
      // Empty at first, so a fill seen by a test was put there by the code it runs.
      l.fillableBar->SetFillAmount(0);
      l.fillerAmount = 0.25f;
      l.barIconImage = Child(l.bar.get(), "Icon")->AddComponent<Image>();
      l.barIcon = "lesson_icon";
      l.showInstructions = true;
      l.showHealthBar = true;
      // Added last, because the list takes a copy: later changes to `l` would not reach it.
      gm->levelBehaviours.push_back(l);
    }
    // Generic because the two lists may hold different types. `list` is a reference, so
    // std::decay_t is needed before its value_type can be named.
    auto other = [&](const std::string& mode, auto& list) {
      for (int i = 0; i < 20; ++i) {
        typename std::decay_t<decltype(list)>::value_type l;
        std::string name = mode + " " + std::to_string(i + 1);
        l.parkingEnv = GameObject::Create(name + " env");
        l.parkingEnv->SetActive(false);
        l.level = GameObject::Create(name);
        l.level->SetActive(false);
        GameObject* start = Child(l.level.get(), "Start");
        start->transform().SetPosition({10.f * i, 0.1f, -20});
        l.carPosRef = &start->transform();
        l.gameplayControls = Child(l.level.get(), "Controls", false);
        list.push_back(l);
      }
    };
    other("Advanced", gm->advancedModeBehaviours);
    other("One Touch", gm->otModeBehaviours);

    for (int i = 0; i < 3; ++i) {
      GameObject* car = GameObject::Create("Car " + std::to_string(i));
      // Switched off before the components are added, so that none of them starts until the car is
      // activated.
      car->SetActive(false);
      car->SetTag("Player");
      car->AddComponent<Rigidbody>()->SetMass(1300);
      car->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
      // Stays silent on activation, so the record of played clips is not disturbed by the cars.
      car->AddComponent<AudioSource>()->playOnAwake = false;
      car->AddComponent<CarController>()->useKeyboard = false;
      gm->cars.push_back(car);
    }
    GameObject* rig = GameObject::Create("CameraRig");
    gm->chaseCamera = rig->AddComponent<ChaseCamera>();
    GameObject* hud = GameObject::Create("HUD");
    gm->steering = Child(hud, "Wheel")->AddComponent<Image>();
    gm->musicSource = Child(root, "Music")->AddComponent<AudioSource>();
    gm->ot_Tut_Image = Child(hud, "Hint", false);
    // Forward is shown and reverse hidden, in the same order as gearsSprites, so one index serves
    // both lists.
    gm->gears.push_back(Child(hud, "GearD"));
    gm->gears.push_back(Child(hud, "GearR", false));
    gm->gearsSprites = {"gear_forward", "gear_reverse"};
    gm->gearBtn = Child(hud, "GearButton")->AddComponent<Image>();
    return gm;
  }

  GuiManager* BuildGuiManager() {
    GameObject* root = GameObject::Create("GuiManager");
    gui = root->AddComponent<GuiManager>();
    // These panels stay active and are hidden by a scale of zero; opening one scales it to 1,
    // which is what tests measure.
    auto hidden = [&](const char* name) {
      GameObject* p = Child(root, name);
      p->transform().SetLocalScale(glm::vec3(0));
      return p;
    };
    gui->clearedPanel = hidden("Cleared");
    gui->pausePanel = hidden("Pause");
    gui->NextBtn = Child(gui->clearedPanel.get(), "Next");
    // The two start in opposite states, as for a level that has a next one; clearing the last
    // level of a mode swaps them.
    gui->NewLevelsComingSoon = Child(gui->clearedPanel.get(), "ComingSoon", false);
    gui->ParticlesRendererImage = Child(gui->clearedPanel.get(), "ParticlesImage", false);
    gui->ParticlesRenderer = Child(root, "Particles", false);
    gui->loadingPanel = Child(root, "Loading", false);
    gui->loadingBar = Child(gui->loadingPanel.get(), "Bar")->AddComponent<Image>();
    gui->loadingBar->SetFillAmount(0);
    gui->successSFX = Child(root, "Success")->AddComponent<AudioSource>();
    gui->successSFX->clip = {"level_cleared", 2.f};
    gui->successSFX->playOnAwake = false;
    GameObject* total = Child(gui->clearedPanel.get(), "Total");
    gui->totalCoins = total->AddComponent<Text>();
    total->AddComponent<AudioSource>()->clip = {"total", 0.5f};
    total->GetComponent<AudioSource>()->playOnAwake = false;
    AddTween(total);
    GameObject* level = Child(gui->clearedPanel.get(), "LevelCoins");
    gui->levelCoins = level->AddComponent<Text>();
    // A placeholder that is no number, so tests can tell a count that has not begun from one that
    // shows 0.
    gui->levelCoins->SetText("-");
    level->AddComponent<AudioSource>()->clip = {"counting", 3.f};
    level->GetComponent<AudioSource>()->playOnAwake = false;
    // Looping, so the sound goes on until the count stops it.
    level->GetComponent<AudioSource>()->loop = true;
    gui->GameplayAnim = AddTween(Child(root, "GameplayHud"));
    for (int i = 0; i < 3; ++i)
      gui->controls.push_back(Child(root, "Steer")->AddComponent<Image>());
    // Two entries for each method, "on" first: method i uses 2i when chosen and 2i + 1 when not,
    // so tilt, method 2, has entries 4 and 5.
    gui->controlSprites = {"buttons_on", "buttons", "wheel_on", "wheel", "tilt_on", "tilt"};
    for (int i = 0; i < 3; ++i)
      gui->stars.push_back(AddTween(Child(gui->clearedPanel.get(), "Star")));
    for (int i = 0; i < 3; ++i) {
      gui->clearedPanelBtns.push_back(AddTween(Child(gui->clearedPanel.get(), "Button")));
    }
    // Parallel lists: preset 1 is height 3.5 with distance 8. Add to both or to neither.
    gui->cameraHeights = {2.2f, 3.5f, 6.f};
    gui->cameraDistances = {6.f, 8.f, 11.f};
    // Puzzles have no GameManager and leave the camera unset. For the other modes BuildGameManager
    // must have run first.
    if (gm) gui->chaseCamera = gm->chaseCamera;
    return gui;
  }

  // The mode scene of `mode` at level index `level`, as the menu opens it. A puzzle's scene
  // (the car-escape lots) has the HUD but no GameManager.
  void BuildModeScene(const std::string& mode, int level, int car = 0) {
    // Comes first because it replaces the scene; objects created before it would not be in the new
    // one.
    OpenScene(mode);
    MenuManagerStatics::modeLoaded = mode;
    MenuManagerStatics::currentLevelNum = level;
    MenuManagerStatics::currentCarNum = car;
    // Cleared because it may still point into the scene just replaced. A puzzle builds no new
    // GameManager, and BuildGuiManager would then read the stale pointer.
    gm = nullptr;
    if (!ModeCatalogue::Get().FindPuzzle(mode)) BuildGameManager();
    BuildGuiManager();
  }

  // A mode or a puzzle of the catalogue.
  static const Mode& CatalogueMode(const std::string& name) {
    // The name must be that of a mode or a puzzle: when it is no mode, the result of FindPuzzle is
    // dereferenced as it is.
    const ModeCatalogue& c = ModeCatalogue::Get();
    const Mode* m = c.Find(name);
    return m ? *m : *c.FindPuzzle(name);
  }

  // Valid for 0 to 2, and only in scenes that have a GameManager.
  GameObject* Car(int i) const { return gm->cars[i].get(); }

  // Declared first, so the harness is built before the analytics recorder and destroyed after it.
  GameHarness h;
  RecordingAnalytics analytics;
  GameManager* gm = nullptr;
  GuiManager* gui = nullptr;
  GameObject* chain = nullptr;
};

}  // namespace bl::test
