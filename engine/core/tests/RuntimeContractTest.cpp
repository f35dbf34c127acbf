// The runtime keeps the promises written down for it: first frames, routine stops, Refs to
// objects on their way out, and the order of step 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/tests/TestComponents.h"
#include "engine/testing/Harness.h"

namespace bl::test {
namespace {

class RuntimeContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    Recorder::Journal().clear();
  }
  Harness h;
};

// Made between frames, a behaviour starts before the frame's first physics step and gets
// FixedUpdate in that frame, as the physics steps run.
TEST_F(RuntimeContractTest, ABehaviourMadeBetweenFramesGetsFixedUpdateInItsFirstFrame) {
  h.Frame();
  GameObject::Create("New")->AddComponent<Recorder>();
  Recorder::Journal().clear();
  h.Frame(0.02);
  EXPECT_EQ(Recorder::Journal(),
            (std::vector<std::string>{"New.Start", "New.FixedUpdate", "New.Update", "New.LateUpdate"}));

  // Made during a frame (in an Update), its first frame is the next one: the same holds.
  struct Maker : Behaviour {
    void Update() override {
      if (!made) GameObject::Create("Late")->AddComponent<Recorder>();
      made = true;
    }
    bool made = false;
  };
  GameObject::Create("Maker")->AddComponent<Maker>();
  h.Frame(0.02);
  Recorder::Journal().clear();
  h.Frame(0.02);
  std::vector<std::string> late;
  for (auto& e : Recorder::Journal()) {
    if (e.rfind("Late.", 0) == 0) late.push_back(e);
  }
  EXPECT_EQ(late, (std::vector<std::string>{"Late.Start", "Late.FixedUpdate", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(RuntimeContractTest, StopAllRoutinesLeavesScheduledCalls) {
  auto* rec = GameObject::Create("Host")->AddComponent<Recorder>();
  int resumed = 0;
  auto count = [](int* n) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++*n;
    }
  };
  rec->StartCoroutine(count(&resumed));
  rec->Invoke("Ping", 0.1f);
  h.Frame();
  rec->StopAllRoutines();
  h.RunFor(0.2);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(std::count(Recorder::Journal().begin(), Recorder::Journal().end(), "Host.Ping"), 1)
      << "CancelInvoke, not StopAllRoutines, ends scheduled calls";
}

// From Destroy on, a Ref reads absent although the object goes at the end of the frame.
TEST_F(RuntimeContractTest, RefsReadAbsentFromTheMomentOfDestroy) {
  struct Holder : Behaviour {
    Ref<GameObject> object;
    Ref<Recorder> component;
    Ref<Recorder> ofChild;
    std::vector<std::string> seen;
    void LateUpdate() override {
      seen.push_back(std::string(object ? "object" : "-") + (component ? " component" : " -") +
                     (ofChild ? " child" : " -"));
    }
  };
  GameObject* target = GameObject::Create("Target");
  GameObject* child = GameObject::Create("Child", target);
  auto* holder = GameObject::Create("Holder")->AddComponent<Holder>();
  holder->object = target;
  holder->component = target->AddComponent<Recorder>();
  holder->ofChild = child->AddComponent<Recorder>();
  h.Frame();

  struct Destroyer : Behaviour {
    std::function<void()> act;
    void Update() override {
      if (act) std::exchange(act, nullptr)();
    }
  };
  auto* d = GameObject::Create("Destroyer")->AddComponent<Destroyer>();
  d->act = [&] { Engine::Current().world().Destroy(holder->component.get()); };
  h.Frame();
  d->act = [&] { Engine::Current().world().Destroy(target); };
  h.Frame();
  h.Frame();
  EXPECT_EQ(holder->seen, (std::vector<std::string>{"object component child", "object - child", "- - -", "- - -"}));
}

TEST_F(RuntimeContractTest, StepSixRunsTweensAnimationsParticlesThenAudio) {
  std::vector<std::string> calls;
  struct Named : MotionSystem {
    Named(std::string n, std::vector<std::string>& c) : name(std::move(n)), calls(c) {}
    void Advance(float, float) override { calls.push_back(name); }
    std::string name;
    std::vector<std::string>& calls;
  };
  // Made in the wrong order on purpose: their order is their kind's, not their making's.
  Named audio("audio", calls), particles("particles", calls), animations("animations", calls), tweens("tweens", calls);
  using O = MotionSystem::Order;
  for (auto [system, order] : {std::pair<Named*, O>{&audio, O::Audio}, {&particles, O::Particles},
                               {&animations, O::Animations}, {&tweens, O::Tweens}}) {
    h.engine().AddMotion(system, order);
  }
  h.Frame();
  std::vector<std::string> ours;
  for (auto& c : calls) {
    if (ours.size() < 4) ours.push_back(c);
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"tweens", "animations", "particles", "audio"}));
  for (Named* n : {&audio, &particles, &animations, &tweens}) h.engine().RemoveMotion(n);
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// A log line quoting outside text (SQLite's messages, a file name, a clip name) stays one line.
TEST(LogTest, EveryLineIsOneLine) {
  LogRecorder log;
  Log::SetConsoleEnabled(false);
  Log::Write("Progress store: damaged: *** in database main ***\nPage 3: btreeInitPage() returns error code 11\r");
  Log::Format("clip \"{}\": {}", "a\tb\x01", "end");
  Log::SetConsoleEnabled(true);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0],
            "Progress store: damaged: *** in database main ***\\nPage 3: btreeInitPage() returns error code 11\\r");
  EXPECT_EQ(log.lines()[1], "clip \"a b\\x01\": end");
}

}  // namespace
}  // namespace bl::test
