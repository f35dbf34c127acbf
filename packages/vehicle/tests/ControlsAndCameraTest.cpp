/*
 * Checks the on-screen wheel and the chase camera, with a car from the shared fixture as the thing
 * steered or followed. The wheel tests feed pointer events, mostly through the real input queue a
 * frame at a time, and compare the wheel's angle with what the car reads. The camera tests use a
 * fixture that puts a camera under a rig, then change the car, gear, framing or surroundings and
 * measure where the camera ends up relative to the car. Several check a value soon after a change
 * and again later, which tells a cut from a glide.
 */
#include "engine/physics/Collider.h"
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/SteeringWheel.h"
#include "packages/vehicle/tests/VehicleFixture.h"

namespace bl::test {
namespace {

// A 200 px wheel in the middle of a 1280 x 720 screen, at (640, 360).
SteeringWheel* WheelOnScreen() {
  EventSystem::current();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* wheel = GameObject::Create("Wheel", canvas);
  wheel->AddComponent<RectTransform>()->sizeDelta = {200, 200};
  wheel->AddComponent<Image>();
  return wheel->AddComponent<SteeringWheel>();
}

// Pushing only queues the event; the frame that follows delivers it, so a caller can check the
// result straight away.
void Pointer(Harness& h, InputEvent::Type type, glm::vec2 at) {
  InputEvent e{type};
  e.position = at;
  h.engine().input().Push(e);
  h.Frame();
}

TEST_F(VehicleTest, TheSteeringWheelTurnsWithTheDragAndSpringsBack) {
  SteeringWheel* wheel = WheelOnScreen();
  CarController* car = MakeCar();
  VehicleSettings::steerWithWheel = true;
  Settle();
  // From three o'clock round to six: a quarter turn clockwise.
  Pointer(h, InputEvent::Type::PointerDown, {740, 360});
  // Screen y grows upwards, so going clockwise means falling angles: from (740, 360) at 0 degrees
  // to (640, 260) at -90. The 100 px radius keeps every step well clear of the wheel's dead
  // middle.
  for (int deg = 10; deg <= 90; deg += 10) {
    float a = glm::radians(static_cast<float>(-deg));
    Pointer(h, InputEvent::Type::PointerMove, glm::vec2(640, 360) + 100.f * glm::vec2(std::cos(a), std::sin(a)));
  }
  EXPECT_NEAR(wheel->angle(), 90.f, 0.5f);
  // The wheel is set to -90 degrees about z, which reads back as 270.
  EXPECT_NEAR(wheel->transform().localEulerAngles().z, 270.f, 0.5f);  // turned clockwise on screen
  h.RunFor(0.5);
  // A quarter turn out of the default 200 degrees is 0.45 of full lock; the half second before
  // gives the car's smoothed steering time to get there.
  EXPECT_NEAR(car->steerInput(), 90.f / wheel->maximumSteeringAngle, 0.02f);
  // On round past full lock: it stops there.
  for (int deg = 100; deg <= 400; deg += 10) {
    float a = glm::radians(static_cast<float>(-deg));
    Pointer(h, InputEvent::Type::PointerMove, glm::vec2(640, 360) + 100.f * glm::vec2(std::cos(a), std::sin(a)));
  }
  // The drag also passes the half turn, where the pointer's angle flips from -180 to 180; a wrong
  // wrap there would throw the wheel back.
  EXPECT_FLOAT_EQ(wheel->angle(), wheel->maximumSteeringAngle);
  Pointer(h, InputEvent::Type::PointerUp, {640, 260});
  // From 200 degrees at 400 per second the return takes 0.5 s, so 0.6 s is enough to reach exactly
  // zero.
  h.RunFor(0.6);
  EXPECT_EQ(wheel->angle(), 0.f);
  h.RunFor(0.5);
  EXPECT_NEAR(car->steerInput(), 0.f, 1e-3f);
  // Hidden under the finger (the HUD disables its image): it lets go and reads straight.
  Pointer(h, InputEvent::Type::PointerDown, {740, 360});
  Pointer(h, InputEvent::Type::PointerMove, {640, 260});
  ASSERT_GT(wheel->angle(), 80.f);
  wheel->gameObject()->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(wheel->input(), 0.f);
  // The pointer is still down during this wait, so the wheel can only come back if hiding the
  // image has made it drop the finger.
  h.RunFor(0.6);
  EXPECT_EQ(wheel->angle(), 0.f);
  // The press is ended while the wheel is still hidden, so the next part starts with no finger
  // down.
  Pointer(h, InputEvent::Type::PointerUp, {640, 260});
  wheel->gameObject()->GetComponent<Image>()->SetEnabled(true);
  // A disabled wheel reads straight and takes no touch.
  wheel->SetEnabled(false);
  Pointer(h, InputEvent::Type::PointerDown, {740, 360});
  Pointer(h, InputEvent::Type::PointerMove, {640, 260});
  EXPECT_EQ(wheel->angle(), 0.f);
}

TEST_F(VehicleTest, TheWheelIsIgnoredUnlessChosen) {
  SteeringWheel* wheel = WheelOnScreen();
  CarController* car = MakeCar();
  Settle();
  wheel->OnPointerDown({0, {740, 360}});
  wheel->OnDrag({0, {640, 260}});
  h.RunFor(0.5);
  // The finger is never lifted, so the wheel keeps its quarter turn through the wait. The car
  // still reads zero because the wheel switch was not set, not because the wheel had sprung back.
  EXPECT_GT(wheel->angle(), 80.f);
  EXPECT_EQ(car->steerInput(), 0.f);
}

// Adds a rig with the chase behaviour and a camera as its child. The tests set the framing on
// `chase` and measure the result on `view`, the child's transform.
class ChaseCameraTest : public VehicleTest {
 protected:
  ChaseCameraTest() {
    GameObject* rig = GameObject::Create("Rig");
    chase = rig->AddComponent<ChaseCamera>();
    GameObject* cam = GameObject::Create("Main Camera", rig);
    cam->AddComponent<Camera>();
    view = &cam->transform();
  }
  // Where the camera is relative to the car: behind (along -forward), above.
  glm::vec2 Framing(CarController* car) const {
    glm::vec3 d = view->position() - car->transform().position();
    glm::vec3 f = car->transform().forward();
    // Heights are left out of the distance by flattening both vectors. With the car at the origin
    // facing +z and the camera at z = -6, x comes out as 6; a negative x means the camera is ahead
    // of the car.
    return {-glm::dot(glm::vec2(d.x, d.z), glm::normalize(glm::vec2(f.x, f.z))), d.y};
  }
  ChaseCamera* chase;
  Transform* view;
};

TEST_F(ChaseCameraTest, ItSettlesBehindTheCarAtTheChosenFraming) {
  CarController* car = MakeCar();
  chase->playerCar = car->gameObject();
  h.Frame();  // cuts to the car at once
  EXPECT_NEAR(Framing(car).x, chase->thirdPersonDistance, 0.05f);
  EXPECT_NEAR(Framing(car).y, chase->thirdPersonHeight, 0.05f);
  car->Press(ControlKind::Throttle, true);
  car->Press(ControlKind::Right, true);
  h.RunFor(4.0);
  car->Press(ControlKind::Throttle, false);
  car->Press(ControlKind::Right, false);
  car->Press(ControlKind::Brake, true);
  // The car has turned and then stopped, so the camera has to have come round to the new heading,
  // with no lag left from following a moving target.
  h.RunFor(4.0);
  EXPECT_NEAR(Framing(car).x, chase->thirdPersonDistance, 0.1f);
  glm::vec3 toCar = glm::normalize(car->transform().position() + glm::vec3(0, chase->lookHeight, 0) - view->position());
  // A dot product above 0.999 means the view is within about 2.6 degrees of the point it should
  // look at.
  EXPECT_GT(glm::dot(view->forward(), toCar), 0.999f);
  // The camera button's presets and the level scripts' framing move the same camera.
  chase->thirdPersonDistance = 2.8f;
  chase->thirdPersonHeight = 1.5f;
  h.RunFor(2.0);
  EXPECT_NEAR(Framing(car).x, 2.8f, 0.05f);
  EXPECT_NEAR(Framing(car).y, 1.5f, 0.05f);
  // The third-person values stay at 2.8 and 1.5, so reaching 3 and 2 shows that the follow values
  // win once they are set.
  chase->followDistance = 3.f;
  chase->followHeight = 2.f;
  h.RunFor(2.0);
  EXPECT_NEAR(Framing(car).x, 3.f, 0.05f);
  EXPECT_NEAR(Framing(car).y, 2.f, 0.05f);
}

TEST_F(ChaseCameraTest, AFramingInsideTheCarsBodyGoesOverItsRoof) {
  CarController* car = MakeCar();
  chase->playerCar = car->gameObject();
  chase->thirdPersonDistance = 1.f;  // in the boot
  chase->thirdPersonHeight = 0.8f;
  h.RunFor(1.0);
  glm::vec3 lo, hi;
  car->gameObject()->GetComponent<Collider>()->GetBounds(lo, hi);
  // The height asked for was 0.8, so the camera must have been raised above the collider's top,
  // while its distance behind stays at the 1 m asked for.
  EXPECT_GE(view->position().y, hi.y + 0.4f) << "over the roof, not in it";
  EXPECT_NEAR(Framing(car).x, 1.f, 0.1f);
}

TEST_F(ChaseCameraTest, ReversingEasesIntoTheViewOverTheCarLookingBackAndOutAgain) {
  CarController* car = MakeCar();
  chase->playerCar = car->gameObject();
  h.Frame();
  EXPECT_EQ(chase->overheadBlend(), 0.f);
  car->SetGear(true);
  h.RunFor(0.2);
  // A cut would already read 1 after 0.2 s and a view that ignored the gear would read 0, so a
  // value in between shows the easing.
  const float part = chase->overheadBlend();
  EXPECT_GT(part, 0.2f);
  EXPECT_LT(part, 0.5f) << "eased in, not cut";
  h.RunFor(1.0);
  EXPECT_EQ(chase->overheadBlend(), 1.f);
  EXPECT_NEAR(Framing(car).y, chase->topHeight, 0.3f);
  EXPECT_LT(Framing(car).x, 0.f) << "over the front of the car";
  EXPECT_LT(glm::dot(view->forward(), car->transform().forward()), -0.2f) << "looking the way it backs";
  EXPECT_LT(view->forward().y, -0.6f) << "and down on it";
  car->SetGear(false);
  h.RunFor(0.3);
  EXPECT_GT(chase->overheadBlend(), 0.f);
  EXPECT_LT(chase->overheadBlend(), 1.f);
  h.RunFor(1.5);
  EXPECT_EQ(chase->overheadBlend(), 0.f);
  EXPECT_NEAR(Framing(car).x, chase->thirdPersonDistance, 0.1f) << "back behind the car";
  // The camera button's top view stays over the car, looking the way it drives.
  chase->topView = true;
  h.RunFor(1.5);
  EXPECT_EQ(chase->overheadBlend(), 1.f);
  // Unlike the reverse view, this one keeps the camera on the rear side of the car, so both this
  // sign and the next are the opposite of those above.
  EXPECT_GT(Framing(car).x, 0.f);
  EXPECT_GT(glm::dot(view->forward(), car->transform().forward()), 0.2f);
  // Without the reverse view, reversing keeps the chase framing.
  chase->topView = false;
  chase->reverseView = false;
  car->SetGear(true);
  h.RunFor(1.5);
  EXPECT_EQ(chase->overheadBlend(), 0.f);
}

TEST_F(ChaseCameraTest, ADragOrbitsTheCameraAndItSettlesBack) {
  CarController* car = MakeCar();
  chase->playerCar = car->gameObject();
  h.RunFor(0.5);
  chase->OnBeginDrag({});
  chase->OnDrag({0, {}, {360, 0}});  // 90 degrees round
  h.RunFor(1.0);
  // 360 px giving 90 degrees is a quarter of a degree per pixel. The angle must also hold for the
  // whole second, since the drag has not ended.
  EXPECT_NEAR(chase->orbitYaw(), 90.f, 1e-3f);
  glm::vec3 side = view->position() - car->transform().position();
  // A quarter turn moves the offset from z to x, so nearly the full distance should now show up
  // sideways.
  EXPECT_GT(std::abs(side.x), chase->thirdPersonDistance * 0.8f);  // beside the car now
  chase->OnEndDrag({});
  // The return starts only after the delay, so the wait is the delay plus three seconds for the
  // easing itself.
  h.RunFor(chase->orbitReturnDelay + 3.0);
  EXPECT_NEAR(chase->orbitYaw(), 0.f, 1.f);
  EXPECT_NEAR(Framing(car).x, chase->thirdPersonDistance, 0.1f);
}

TEST_F(ChaseCameraTest, AnotherCarIsCutToNotGlidedTo) {
  CarController* first = MakeCar();
  chase->playerCar = first->gameObject();
  h.RunFor(0.5);
  CarController* second = MakeCar({15, 0, 0}, 90.f);
  second->gameObject()->SetName("Second");
  chase->playerCar = second->gameObject();
  h.Frame();
  // The cars stand 15 m apart, so after a single frame a gliding camera would still be far from
  // this framing.
  EXPECT_NEAR(Framing(second).x, chase->thirdPersonDistance, 0.05f);
}

TEST_F(ChaseCameraTest, AWallBehindTheCarBringsTheCameraInFrontOfItUntilItGoes) {
  CarController* car = MakeCar();  // facing +z: the camera is framed 6 m behind, at z = -6
  chase->playerCar = car->gameObject();
  h.RunFor(0.5);
  ASSERT_NEAR(Framing(car).x, chase->thirdPersonDistance, 0.05f);
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().SetPosition({0, 2, -3});
  // The wall is 0.2 thick about z = -3, so its face towards the car is at z = -2.9, the line the
  // camera must not be behind.
  wall->AddComponent<BoxCollider>()->size = {10, 4, 0.2f};
  // Something the physics pushes about is no wall: a crate does not pull the camera in.
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().SetPosition({0, 1.9f, -2.5f});  // in the line of sight
  crate->AddComponent<BoxCollider>()->size = glm::vec3(0.6f);
  crate->AddComponent<Rigidbody>()->SetUseGravity(false);
  h.Frame();
  EXPECT_GT(view->position().z, -2.9f) << "at once, not after a glide through the wall";
  // The crate reaches from z = -2.8 to -2.2; had it counted as a wall, the camera would have been
  // pulled in front of -2.2.
  EXPECT_LT(view->position().z, -2.3f) << "the crate is not a wall";
  h.RunFor(1.0);
  EXPECT_GT(view->position().z, -2.9f);
  glm::vec3 toCar = glm::normalize(car->transform().position() + glm::vec3(0, chase->lookHeight, 0) - view->position());
  EXPECT_GT(glm::dot(view->forward(), toCar), 0.999f);  // still looking at the car
  wall->SetActive(false);
  h.Frame();
  // The way in is immediate but the way out is gradual: one frame after the wall goes, the camera
  // has covered less than 0.6 m or so of the 3 m back to its place.
  EXPECT_GT(view->position().z, -3.5f) << "it glides back out, not jumps";
  h.RunFor(2.0);
  EXPECT_NEAR(Framing(car).x, chase->thirdPersonDistance, 0.05f);
}

}  // namespace
}  // namespace bl::test
