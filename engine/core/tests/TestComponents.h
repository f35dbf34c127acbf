/*
 * Gives tests a component that notes its lifecycle hooks in one journal shared by its instances,
 * and that scene files can fill with values, references and calls. RegisterTestComponents must run
 * before a scene naming Recorder is loaded, and a test clears the journal to compare it from a
 * known start.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationCall.h"
#include "engine/core/Reflector.h"

namespace bl::test {

// Records its hooks into a shared journal as "<object>.<Hook>".
class Recorder : public Behaviour {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  int value = 0;
  float speed = 0;
  std::string label;
  std::vector<float> weights;
  Ref<GameObject> other;
  Ref<Recorder> peer;
  std::vector<OperationCall> onPoke;
  // Starts at -1 so that a test can tell an untouched field from a call with 0.
  int poked = -1;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Poke(int v) { poked = v; }
  void Ping() { Note("Ping"); }

  // The strings are the keys that scene JSON uses, so changing one breaks the scenes that name it.
  void Reflect(Reflector& r) override {
    r.field("value", value).field("speed", speed).field("label", label);
    r.field("weights", weights).field("other", other).field("peer", peer).field("onPoke", onPoke);
    r.op("Poke", this, &Recorder::Poke).op("Ping", this, &Recorder::Ping);
  }

 private:
  void Note(const char* hook) {
    Journal().push_back(gameObject()->name() + "." + hook);
  }
};

inline void RegisterTestComponents() {
  ComponentRegistry::Get().Register<Recorder>("Recorder");
}

}  // namespace bl::test
