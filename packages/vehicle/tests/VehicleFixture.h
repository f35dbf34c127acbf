#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ControlButton.h"
#include "packages/vehicle/VehicleComponents.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {

// A level-ground test track and a family car: 4.2 x 1.8 x 1.5 m, 1300 kg.
class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    RegisterVehicleComponents();
    Log::SetConsoleEnabled(false);
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    Track();
  }
  ~VehicleTest() override {
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    Log::SetConsoleEnabled(true);
  }

  // Level ground in the current engine.
  static void Track() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {600, 1, 600};
  }
  CarController* MakeCar(glm::vec3 at = {0, 0, 0}, float yaw = 0.f) {
    GameObject* car = GameObject::Create("Car");
    car->SetTag("Player");
    car->transform().SetPosition(at);
    car->transform().SetEulerAngles({0, yaw, 0});
    car->AddComponent<Rigidbody>()->SetMass(1300.f);
    auto* body = car->AddComponent<BoxCollider>();
    body->size = {1.8f, 1.25f, 4.2f};
    body->center = {0, 0.875f, 0};
    return car->AddComponent<CarController>();
  }
  // The on-screen controls, as the HUD has them.
  ControlButton* Control(ControlKind kind) {
    GameObject* go = GameObject::Create("Control");
    auto* b = go->AddComponent<ControlButton>();
    b->kind = kind;
    return b;
  }
  // Runs until the car stands on its wheels.
  void Settle() { h.RunFor(1.0); }

  Harness h;
};

}  // namespace bl::test
