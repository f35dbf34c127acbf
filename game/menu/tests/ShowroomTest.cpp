/*
 * Tests the car customisation screen and the scripts that turn cars and cameras, on small object
 * trees built in code. Input reaches the components either as queued pointer events, which need a
 * frame to be handled, or through direct calls to their drag methods. Where a component needs its
 * fields at activation, it is added to an inactive object, filled in and then switched on. Choices
 * made for a car are followed through to both the model's parts and PlayerPrefs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/menu/CamRotatorScript.h"
#include "game/menu/MainMenuCam.h"
#include "game/menu/ShowCustomizedVehicle.h"
#include "game/menu/SpinLogic.h"
#include "game/menu/VehicleCustomization.h"
#include "game/menu/rotate_around_object.h"
#include "game/testing/GameHarness.h"
#include "packages/vehicle/ChaseCamera.h"

namespace bl::test {
namespace {

// Builds the three-car garage on request and wraps the pointer events. The tests that need no cars
// skip Garage and create their own objects, in which case dressed stays empty.
class ShowroomTest : public ::testing::Test {
 protected:

  // Three cars, each with three alternatives of every part kind; car 0 on show.
  VehicleCustomization* Garage() {
    GameObject* root = GameObject::Create("Showroom");
    GameObject* screen = Child(root, "Customise", false);  // set up as a scene sets it
    auto* vc = screen->AddComponent<VehicleCustomization>();
    for (int k = 0; k < 3; ++k) vc->rimMarks.push_back(Child(screen, "Rim Mark"));
    for (int c = 0; c < 3; ++c) {
      GameObject* car = Child(root, "Car" + std::to_string(c), c == 0);
      auto* dress = Child(car, "Model")->AddComponent<ShowCustomizedVehicle>();
      dress->carNumber = c;
      // The first of three parts starts switched on in each of the four lists, so alternative 0 is
      // what a car wears until something else is chosen.
      for (auto* list : {&dress->spoilers, &dress->signs, &dress->colorMats, &dress->rims}) {
        for (int k = 0; k < 3; ++k) list->push_back(Child(dress->gameObject(), "Part", k == 0));
      }
      vc->Vehicles.push_back(car);
      // Pushed in car order, so dressed[c] is the model of Vehicles[c].
      dressed.push_back(dress);
    }
    // Switched on last, when marks, cars and parts are in place, so the screen wakes with complete
    // lists.
    screen->SetActive(true);
    h.Frame();
    return vc;
  }
  // One flag per rim set, so a single comparison shows both which one is on and that the others
  // are off: false, false, true is rim 2.
  std::vector<bool> Rims(int car) {
    std::vector<bool> out;
    for (auto& r : dressed[car]->rims) out.push_back(r->activeSelf());
    return out;
  }

  // The three pointer helpers only queue an event; a test has to run a frame before looking for
  // its effect.
  void Press(glm::vec2 at) { h.engine().input().Push({InputEvent::Type::PointerDown, Key::None, 0, at}); }
  void Move(glm::vec2 at) { h.engine().input().Push({InputEvent::Type::PointerMove, Key::None, 0, at}); }
  void Release(glm::vec2 at) { h.engine().input().Push({InputEvent::Type::PointerUp, Key::None, 0, at}); }
  float Yaw(GameObject* go) { return Transform::ToEuler(go->transform().localRotation()).y; }

  GameHarness h;
  std::vector<ShowCustomizedVehicle*> dressed;
};

TEST_F(ShowroomTest, PagingWrapsAtBothEndsAndDressesTheCarOnShow) {
  VehicleCustomization* vc = Garage();
  ASSERT_EQ(vc->target(), dressed[0]);
  vc->ShowPreviousCar();
  EXPECT_EQ(vc->carNum(), 2) << "before the first comes the last";
  vc->ShowNextCar();
  EXPECT_EQ(vc->carNum(), 0) << "after the last comes the first";
  // The paging so far went from 0 back to 2, on to 0 and now to 1, so the rest of this test works
  // on car 1. That is why the keys below end in 1.
  vc->ShowNextCar();
  for (int c = 0; c < 3; ++c) EXPECT_EQ(vc->Vehicles[c]->activeSelf(), c == 1);

  vc->ShowRim(2);
  EXPECT_EQ(Rims(1), (std::vector<bool>{false, false, true})) << "the car now on show";
  EXPECT_EQ(Rims(0), (std::vector<bool>{true, false, false})) << "not the one just hidden";
  EXPECT_EQ(PlayerPrefs::GetInt("CarRim1"), 2);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(vc->rimMarks[k]->activeSelf(), k == 2) << "the button marked";

  // One alternative of a kind at a time; an index past the list hides the kind and is
  // not kept, so the next start does not strip the car.
  struct Case {
    // A pointer to member lets one loop drive three differently named methods through the same
    // checks.
    void (VehicleCustomization::*show)(int);
    CarPart part;
    const char* key;
  } cases[] = {{&VehicleCustomization::ShowSpoiler, CarPart::Spoiler, "CarSpoiler1"},
               {&VehicleCustomization::ShowSign, CarPart::Sign, "CarSign1"},
               {&VehicleCustomization::ShowVehicleColor, CarPart::Color, "CarColor1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    (vc->*c.show)(1);
    // Index 1 is valid, so it is shown and stored. Index 3 is one past the last of three: the kind
    // disappears from the car, while the stored value stays 1.
    EXPECT_EQ(dressed[1]->Shown(c.part), 1);
    (vc->*c.show)(3);
    for (auto& alt : dressed[1]->Alternatives(c.part)) EXPECT_FALSE(alt->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1);
  }
}

TEST_F(ShowroomTest, StoredChoicesAreWornWhenAModelIsFirstShown) {
  // The choices are stored before the garage is built, since a model puts them on when it is first
  // shown. Car 2 starts hidden and is reached by paging back from car 0.
  PlayerPrefs::SetInt("CarSign2", 2);
  PlayerPrefs::SetInt("CarColor2", 1);
  PlayerPrefs::SetInt("CarRim2", 7);  // no such rim set: the car keeps its own
  VehicleCustomization* vc = Garage();
  vc->ShowPreviousCar();
  EXPECT_EQ(dressed[2]->Shown(CarPart::Sign), 2);
  EXPECT_EQ(dressed[2]->Shown(CarPart::Color), 1);
  EXPECT_EQ(dressed[2]->Shown(CarPart::Rim), 0);
  // Nothing was stored for the spoiler, so the car keeps alternative 0.
  EXPECT_EQ(dressed[2]->Shown(CarPart::Spoiler), 0);
}

TEST_F(ShowroomTest, TheCustomisationScreenStartsOnTheCarTheGarageShows) {
  VehicleCustomization* vc = Garage();
  vc->gameObject()->SetActive(false);
  vc->Vehicles[0]->SetActive(false);
  vc->Vehicles[2]->SetActive(true);
  vc->gameObject()->SetActive(true);
  // No frame runs between switching the screen on and this check, so the screen cannot leave
  // finding the active car to a later update.
  EXPECT_EQ(vc->carNum(), 2);
  vc->ShowSign(1);
  EXPECT_EQ(dressed[2]->Shown(CarPart::Sign), 1);
}

TEST_F(ShowroomTest, DraggedOrbitSettlesAtTheDraggedAnglesWithinThePitchLimits) {
  GameObject* pivot = GameObject::Create("Pivot");
  auto* orbit = GameObject::Create("Drag Area")->AddComponent<rotate_around_object>();
  orbit->parent = pivot;
  orbit->downLimit = -10;
  orbit->upLimit = 30;
  orbit->Custom_rot_speed = 5;
  orbit->Drag({1000, 100});  // 60 degrees of yaw, 6 of pitch
  EXPECT_FLOAT_EQ(orbit->dragRotation, 60.f);
  EXPECT_FLOAT_EQ(orbit->dragRotationY, 6.f);
  // At this speed a drag unit is worth 0.06 degrees. Yaw goes from 60 by 300 to 360; pitch would
  // go from 6 by 60 to 66 and is held at 30.
  orbit->Drag({5000, 1000});
  EXPECT_FLOAT_EQ(orbit->dragRotationY, 30.f) << "held at the upper limit";
  EXPECT_FLOAT_EQ(orbit->dragRotation, 360.f) << "the yaw has no limit";
  // Yaw goes from 360 by -240 to 120, while a pitch change of -120 runs into the lower limit of
  // -10.
  orbit->Drag({-4000, -2000});
  EXPECT_FLOAT_EQ(orbit->dragRotationY, -10.f) << "and at the lower one";
  EXPECT_FLOAT_EQ(orbit->dragRotation, 120.f);
  h.RunFor(4);
  const glm::vec3 e = Transform::ToEuler(pivot->transform().localRotation());
  // The remainder folds the difference into -180 to 180, so an angle reported as 350 still counts
  // as -10: 350 plus 10 is 360, which leaves 0.
  const float yaw = std::remainder(e.y - 120.f, 360.f), pitch = std::remainder(e.x + 10.f, 360.f);
  EXPECT_NEAR(yaw, 0.f, 1.5f);
  EXPECT_NEAR(pitch, 0.f, 1.5f);
  const glm::quat settled = pivot->transform().localRotation();
  h.RunFor(1);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared;
  // 1 means the pivot has not turned.
  EXPECT_NEAR(std::abs(glm::dot(settled, pivot->transform().localRotation())), 1.f, 1e-4f)
      << "it stays there while the drag holds still";
}

TEST_F(ShowroomTest, TurntableTurnsAtItsSpeedWhateverTheFrameRate) {
  auto* rig = GameObject::Create("Rig")->AddComponent<MainMenuCam>();
  rig->rotationSpeed = 10;
  for (double step : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
    SCOPED_TRACE(step);
    rig->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Two seconds make 60, 120 or 288 frames, and at 10 degrees a second each run must end at 20.
    // Rounding guards against a quotient just under the whole number, which the cast would cut
    // down by one.
    const int frames = static_cast<int>(std::lround(2.0 / step));
    for (int i = 0; i < frames; ++i) h.Frame(step);
    EXPECT_NEAR(Yaw(rig->gameObject()), 20.f, 0.05f);
  }
}

TEST_F(ShowroomTest, DragSpinTurnsWhileHeldAndNotFromAWidget) {
  auto* spin = GameObject::Create("Turntable")->AddComponent<SpinLogic>();
  h.Frame();
  Press({400, 300});
  h.Frame();
  EXPECT_FLOAT_EQ(Yaw(spin->gameObject()), 0.f) << "the press itself turns nothing";
  // 20 px a frame is an axis value of 2: after the first held frame, -2 degrees a frame.
  float x = 400;
  Move({x += 20, 300});
  h.Frame();
  for (int i = 0; i < 5; ++i) {
    const float before = Yaw(spin->gameObject());
    Move({x += 20, 300});
    h.Frame();
    // The change within one frame is measured, so the turn made by the first held frame, left
    // unmeasured above, does not matter.
    EXPECT_NEAR(Yaw(spin->gameObject()) - before, -2.f, 1e-3f);
  }
  Release({x, 300});
  h.Frame();
  const float released = Yaw(spin->gameObject());
  h.RunFrames(10);
  EXPECT_FLOAT_EQ(Yaw(spin->gameObject()), released) << "it stops as soon as the finger lifts";

  // A press on a button belongs to the button.
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = GameObject::Create("Button", canvas);
  auto* rect = button->AddComponent<RectTransform>();
  rect->sizeDelta = {200, 200};
  // As a raycast target the image catches the pointer, which makes the press count as one on a
  // widget.
  button->AddComponent<Image>()->raycastTarget = true;
  h.Frame();
  const glm::vec2 centre(640, 360);
  Press(centre);
  h.Frame();
  for (int i = 0; i < 5; ++i) {
    Move(centre + glm::vec2(10.f * static_cast<float>(i + 1), 0));
    h.Frame();
  }
  // The finger moved by up to 50 px while held, yet the yaw is still the one noted when the first
  // drag ended.
  EXPECT_FLOAT_EQ(Yaw(spin->gameObject()), released);
  Release(centre);
  h.Frame();
}

TEST_F(ShowroomTest, CameraDragsGoToTheChaseCameraAndTheSwitchShowsItsObject) {
  GameObject* cam = GameObject::Create("Chase");
  auto* chase = cam->AddComponent<ChaseCamera>();
  GameObject* hint = GameObject::Create("Hint");
  GameObject* area = GameObject::Create("Drag Area");
  area->SetActive(false);
  auto* rotator = area->AddComponent<CamRotatorScript>();
  // Both references are set while the area is inactive, because camera() is asked for its
  // ChaseCamera right after activation, with no frame in between.
  rotator->cam = cam;
  rotator->rotator_Obj = hint;
  area->SetActive(true);
  ASSERT_EQ(rotator->camera(), chase);
  PointerEventData e;
  e.delta = {40, 0};
  rotator->OnBeginDrag(e);
  rotator->OnDrag(e);
  EXPECT_NE(chase->orbitYaw(), 0.f);
  rotator->OnEndDrag(e);
  rotator->Activate_Rotator_Obj(false);
  EXPECT_FALSE(hint->activeSelf());
  // The same method is now called by object and method name with a bool argument, which goes
  // through its registration instead of a direct C++ call. The hint was switched off just before,
  // so its return proves that the call arrived.
  ASSERT_TRUE(h.Invoke("Drag Area", "Activate_Rotator_Obj", OpArg::Bool(true)));
  EXPECT_TRUE(hint->activeSelf());
}

}  // namespace
}  // namespace bl::test
