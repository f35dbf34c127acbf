// The showroom and the loading screen in the real menu and mode scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "backend/store/SqliteStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/modules/GameModules.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/menu/MenuManager.h"
#include "game/menu/ShowCustomizedVehicle.h"
#include "game/menu/VehicleCustomization.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, and every Run() within the test opens the same save
// file there. A test can therefore end one harness, start another and see only what was really
// stored.
class ShowroomContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameModules();
    ResetStatics();
    Log::SetConsoleEnabled(false);
    // mkdtemp replaces the six X characters in the string itself and creates the folder, so the
    // text has to be writable and is read as the path only after the call.
    std::string tmpl = (fs::temp_directory_path() / "bayline-showroom-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    // The harnesses are locals of the test body or of Run()'s caller and are gone by now, so the
    // store no longer uses the file when its folder is deleted.
    fs::remove_all(dir);
  }
  // A run of the game on the save file in `dir`, opened on the menu.
  std::unique_ptr<Harness> Run() {
    auto h = std::make_unique<Harness>();
    // The store goes in before the scene is loaded, as the menu takes up saved choices while it
    // starts.
    h->engine().SetStore(std::make_unique<SqliteStore>((dir / "progress.db").string()));
    h->engine().SetContentDir(BAYLINE_CONTENT_DIR);
    EXPECT_TRUE(h->LoadScene("Menu")) << h->scenes().lastError();
    h->RunFrames(3);
    return h;
  }
  static VehicleCustomization* Customise(Harness& h) {
    auto* vc = h.world().FindObjectOfType<VehicleCustomization>(true);
    EXPECT_NE(vc, nullptr);
    return vc;
  }
  static ShowCustomizedVehicle* OnShow() {
    // Takes the first car that is active together with all its parents. With none active the
    // result is null, which ExpectDressed() reports as a failure.
    for (auto& car : MenuManager::instance->cars) {
      if (car && car->activeInHierarchy()) return car->GetComponentInChildren<ShowCustomizedVehicle>();
    }
    return nullptr;
  }
  static void ExpectDressed(ShowCustomizedVehicle* car) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(car, nullptr);
    // These are the choices made in the first test, different from one another where possible so
    // that mixed-up part kinds show.
    EXPECT_EQ(car->Shown(CarPart::Spoiler), 2);
    EXPECT_EQ(car->Shown(CarPart::Sign), 1);
    EXPECT_EQ(car->Shown(CarPart::Color), 3);
    EXPECT_EQ(car->Shown(CarPart::Rim), 2);
    for (CarPart p : {CarPart::Spoiler, CarPart::Sign, CarPart::Color, CarPart::Rim}) {
      const int k = car->Shown(p);
      // A kind with nothing shown would give a negative index, so this has to hold before the list
      // is read with k.
      ASSERT_GE(k, 0);
      // The number alone could be right while the part stays hidden, so the object itself is
      // checked, parents included.
      EXPECT_TRUE(car->Alternatives(p)[k]->activeInHierarchy());
    }
  }
  static std::string HintOf(GameObject* panel) {
    Transform* t = panel->transform().Find("Hint");
    return t ? t->gameObject()->GetComponent<Text>()->text() : "";
  }
  fs::path dir;
};

// The inner block destroys the first harness and ResetStatics() clears what the process still
// holds, so the save file is all that links the two runs. The same choices are then looked for
// twice: on the garage's car and on the car driven in the level.
TEST_F(ShowroomContentTest, ChosenPartsSurviveARestartAndAreDrivenInTheLevel) {
  {
    auto h = Run();
    MenuManager* m = MenuManager::instance.get();
    ASSERT_NE(m, nullptr);
    m->ShowCarSelection(m->menuPanel.get());
    m->ChangeCar(1);  // dress the second car, then come back to the first
    m->ShowCustomization(m->carSelectionPanel.get());
    VehicleCustomization* vc = Customise(*h);
    ASSERT_EQ(vc->carNum(), 1) << "the dressing screen opens on the garage's car";
    // Going back from car 1 to car 0 makes the screen's car differ from the one the garage had.
    // Only if the number is handed back does the garage then show car 0.
    vc->ShowPreviousCar();
    ASSERT_EQ(vc->carNum(), 0);
    ASSERT_TRUE(h->Invoke("Canvas/Customise", "ShowSpoiler", OpArg::Int(2)));
    vc->ShowSign(1);
    vc->ShowVehicleColor(3);
    vc->ShowRim(2);
    m->ShowCarSelection(m->customizePanel.get());
    EXPECT_EQ(m->displayCarNum, 0) << "back in the garage on the car just dressed";
    EXPECT_EQ(MenuManager::currentCarNum, 0);
    h->RunFrames(2);
  }
  ResetStatics();
  auto h = Run();  // the game started again
  ExpectDressed(OnShow());
  MenuManager* m = MenuManager::instance.get();
  m->ShowCarSelection(m->menuPanel.get());
  m->ShowModeScreen(m->carSelectionPanel.get());
  m->ShowLevelScreen("Career");
  m->SelectLevel(0);
  // The condition is polled for up to 10 seconds, which leaves room for the menu's wait before the
  // load.
  ASSERT_TRUE(h->RunUntil([&] { return h->scenes().GetActiveScene().name == "Career"; }, 10));
  h->RunFrames(5);
  GameObject* car = h->world().FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->activeInHierarchy());
  auto* dress = car->GetComponent<ShowCustomizedVehicle>();
  ExpectDressed(dress);
  // The chosen rims, and only they, ride on the wheels the car controller turns.
  for (const char* wheel : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
    SCOPED_TRACE(wheel);
    Transform* w = car->transform().Find(wheel);
    ASSERT_NE(w, nullptr);
    // Each wheel holds all four rims as children and only the third, index 2, may be active, in
    // line with the ShowRim(2) of the first run.
    for (int k = 0; k < 4; ++k) {
      Transform* rim = w->Find("Rim " + std::to_string(k));
      ASSERT_NE(rim, nullptr);
      EXPECT_EQ(rim->gameObject()->activeInHierarchy(), k == 2);
    }
  }
}

// From the level choice to the level: every frame shows either the loading panel or a
// scene that has set itself up, and the panel the level scene brings up carries on with
// the hint and the bar of the menu's.
TEST_F(ShowroomContentTest, TheLoadingPanelCoversTheSwapUntilTheLevelIsSetUp) {
  auto h = Run();
  MenuManager* m = MenuManager::instance.get();
  m->ShowLevelScreen("Career");
  m->SelectLevel(0);
  // Plain pointers to the menu's objects are good only until the swap, so the loop stops using
  // them as soon as the level is active.
  GameObject* menuPanel = m->loadingPanel.get();
  ASSERT_TRUE(menuPanel->activeInHierarchy()) << "shown in the frame of the choice";
  std::string hint;
  float fill = 0;
  glm::quat turn(1, 0, 0, 0);
  bool swapped = false;
  for (int frame = 0; frame < 600 && !swapped; ++frame) {
    // The values are read before the frame, since that frame may be the one that removes the menu.
    // After the loop they hold the last state the player saw there.
    hint = HintOf(menuPanel);
    fill = m->loadingBar->fillAmount();
    turn = menuPanel->transform().Find("Tyre")->localRotation();
    h->Frame();
    if (h->scenes().GetActiveScene().name == "Career") {
      swapped = true;
    } else {
      ASSERT_TRUE(menuPanel->activeInHierarchy()) << "frame " << frame;
    }
  }
  ASSERT_TRUE(swapped);
  GuiManager* gui = GuiManager::instance.get();
  ASSERT_NE(gui, nullptr);
  GameObject* hud = gui->loadingPanel.get();
  ASSERT_TRUE(hud->activeInHierarchy()) << "the frame of the swap shows the level's loading panel";
  EXPECT_FALSE(GameManager::instance->started()) << "over a level not yet set up";
  // HintOf() gives an empty text when there is no hint, so without this check two missing hints
  // would pass as equal.
  EXPECT_FALSE(hint.empty());
  EXPECT_EQ(HintOf(hud), hint);
  EXPECT_GE(gui->loadingBar->fillAmount(), fill) << "the bar runs on";
  // The rotation between the two tyres, in degrees. A quaternion and its negative are the same
  // turn, so a difference of 2 degrees can come out as 358; taking the smaller of the angle and
  // 360 minus it gives 2 in both cases.
  const float turned = glm::degrees(glm::angle(turn * glm::inverse(hud->transform().Find("Tyre")->localRotation())));
  EXPECT_LT(std::min(turned, 360.f - turned), 5.f) << "and the tyre turns on from where it was";
  for (int frame = 0; frame < 10; ++frame) {
    h->Frame();
    // The panel may lift in any of these ten frames, but in each frame without it the level has to
    // be started and the player's car active.
    if (!hud->activeInHierarchy()) {
      ASSERT_TRUE(GameManager::instance->started()) << "frame " << frame;
      GameObject* car = h->world().FindWithTag("Player");
      ASSERT_TRUE(car && car->activeInHierarchy());
    }
  }
  EXPECT_FALSE(hud->activeInHierarchy()) << "and lifts once it is";
}

}  // namespace
}  // namespace bl::test
