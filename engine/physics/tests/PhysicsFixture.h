/*
 * Shared ground for the physics tests: a fixture that owns an engine harness and builds simple
 * objects in it, and a behaviour that records the contacts its object is told of. A test adds the
 * log before running time, then compares its lines or counts them. Objects made by Box alone are
 * static; Crate adds the body that lets physics move them.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

namespace bl::test {

// Writes every contact it hears as "<hook> <other object>" ("TriggerEnter Car").
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  // Matches whole lines, so "TriggerEnter Car" does not count "TriggerEnter Cart".
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
  void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { Hit("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Hit("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Hit("CollisionExit", c); }

 private:
  void Add(const char* what, Collider& o) { lines.push_back(std::string(what) + " " + o.gameObject()->name()); }
  // The name is copied into the line and stays readable after the other object is gone; the
  // pointers in the kept Collision do not.
  void Hit(const char* what, const Collision& c) {
    lines.push_back(std::string(what) + " " + c.gameObject->name());
    collisions.push_back(c);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The harness member h is built before this body runs, so an engine already exists when the
  // components are registered.
  PhysicsTest() {
    RegisterPhysicsComponents();
    Log::SetConsoleEnabled(false);
  }
  ~PhysicsTest() override { Log::SetConsoleEnabled(true); }

  GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
  }
  // Centred half its height below zero, which puts the top face at y 0.
  GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
  // A 1 m dynamic cube of 1 kg.
  GameObject* Crate(const std::string& name, glm::vec3 pos, float mass = 1.f) {
    GameObject* go = Box(name, pos, glm::vec3(1.f));
    go->AddComponent<Rigidbody>()->SetMass(mass);
    return go;
  }
  void RunFor(double s) { h.RunFor(s); }

  Harness h;
};

}  // namespace bl::test
