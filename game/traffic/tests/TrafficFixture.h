#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "game/testing/TestClips.h"
#include "game/traffic/TrafficComponents.h"

namespace bl::test {

// An empty scene with no gravity: bodies stay where the test puts them, so driving a car
// through a zone is a matter of placing it.
class TrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTrafficComponents();
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})"));
  }

  static GameObject* Make(const std::string& name, glm::vec3 at = {0, 0, 0},
                          GameObject* parent = nullptr, bool active = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    go->SetActive(active);
    return go;
  }

  // A body of the given tag (a 2 × 1.5 × 4 m car by default), held up off the ground.
  static GameObject* Body(const std::string& name, const std::string& tag, glm::vec3 at,
                          glm::vec3 size = {1.8f, 1.5f, 4.2f}) {
    GameObject* go = Make(name, at);
    go->SetTag(tag);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    rb->SetUseGravity(false);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }

  // A trigger volume of `size` at `at`.
  static GameObject* Zone(const std::string& name, glm::vec3 at, glm::vec3 size = {4, 3, 4},
                          GameObject* parent = nullptr) {
    GameObject* go = Make(name, at, parent);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return go;
  }

  // Runs until `done`, returning the game time it took (or -1 after `timeout`).
  double TimeUntil(const std::function<bool()>& done, double timeout) {
    const double from = Time::time();
    if (!h.RunUntil(done, timeout)) return -1;
    return Time::time() - from;
  }

  Harness h;
};

}  // namespace bl::test
