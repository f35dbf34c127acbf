#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/HandOverState.h"
#include "game/testing/GameHarness.h"
#include "game/testing/TestClips.h"

namespace bl::test {

// Trigger zones and a stand-in for the player's car, on flat ground, at 1/60 s frames.
class PropsTest : public ::testing::Test {
 protected:

  GameObject* Ground() {
    GameObject* g = GameObject::Create("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {200, 1, 200};
    return g;
  }

  // A trigger box of `size` centred at `pos`; `parent` places it in the parent's frame.
  GameObject* Zone(const std::string& name, glm::vec3 pos, glm::vec3 size = {4, 2, 4},
                   GameObject* parent = nullptr) {
    GameObject* z = GameObject::Create(name, parent);
    z->transform().SetLocalPosition(pos);
    auto* box = z->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return z;
  }

  // A car-sized body standing at `pos` (its base), tagged as the player's.
  GameObject* Car(glm::vec3 pos, const std::string& tag = "Player") {
    GameObject* car = GameObject::Create("Car");
    car->SetTag(tag);
    car->transform().SetPosition(pos);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.8f, 1.4f, 4.2f};
    box->center = {0, 0.7f, 0};
    body = rb;
    return car;
  }

  // Runs until the car is held in some way; the game time of that frame.
  double RunUntilHeld(double timeout = 1) {
    EXPECT_TRUE(
        h.RunUntil([&] { return body->constraints() != RigidbodyConstraints::None; }, timeout));
    return h.engine().time().time;
  }
  // Runs frames up to `seconds` after game time `from`.
  void RunTo(double from, double seconds) {
    while (h.engine().time().time < from + seconds - 1e-9) h.Frame();
  }

  GameHarness h;
  Rigidbody* body = nullptr;
};

}  // namespace bl::test
