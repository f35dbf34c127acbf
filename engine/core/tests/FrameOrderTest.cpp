/*
 * Checks the order of the steps inside one engine frame. Stub systems and a probe behaviour each
 * append a word to the shared gCalls, and the test compares the list after a single frame that
 * also holds three waiting routines, a scene load and a pending destruction.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"

namespace bl::test {
namespace {

std::vector<std::string> gCalls;

struct Dispatcher : InputDispatcher {
  void Dispatch(InputState&) override { gCalls.push_back("input"); }
};
struct Stepper : PhysicsStepper {
  void Step(float) override { gCalls.push_back("physics"); }
};
struct Motion : MotionSystem {
  void Advance(float, float) override { gCalls.push_back("motion"); }
};
struct Renderer : FrameRenderer {
  void Render(World&) override { gCalls.push_back("render"); }
};
struct Probe : Behaviour {
  void Start() override { gCalls.push_back("start"); }
  void FixedUpdate() override { gCalls.push_back("fixed"); }
  void Update() override { gCalls.push_back("update"); }
  void LateUpdate() override { gCalls.push_back("late"); }
};

TEST(FrameOrderTest, OneFrameRunsItsStepsInOrder) {
  Harness h;
  Dispatcher d;
  Stepper p;
  Motion m;
  Renderer r;
  h.engine().SetInputDispatcher(&d);
  h.engine().SetPhysics(&p);
  h.engine().AddMotion(&m, MotionSystem::Order::Tweens);
  h.engine().SetRenderer(&r);
  auto dir = std::filesystem::temp_directory_path() / "bayline-frame-order";
  std::filesystem::create_directories(dir / "scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadScene reads it.
  std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
  h.engine().SetContentDir(dir.string());
  h.scenes().SetBuildList({"Empty"});
  ASSERT_TRUE(h.LoadScene("Empty"));

  GameObject* go = GameObject::Create("Probe");
  // Persistent, so the probe and its routines outlive the scene swap in the measured frame.
  h.world().DontDestroyOnLoad(go);
  auto* probe = go->AddComponent<Probe>();
  h.Frame(0.02);  // Start happens; fixed steps begin next frame
  auto waitFor = [](WaitAwaiter w, const char* note) -> Routine {
    co_await w;
    gCalls.push_back(note);
  };
  // Started in a different order from the one expected below, so the kind of wait, not the start
  // order, must decide when each resumes.
  probe->StartCoroutine(waitFor(EndOfFrame(), "end-of-frame"));
  probe->StartCoroutine(waitFor(NextFrame(), "routine"));
  probe->StartCoroutine(waitFor(NextPhysicsStep(), "physics-wait"));
  struct Doomed : Behaviour {
    void OnDestroy() override { gCalls.push_back("destroyed"); }
  };
  GameObject* doomed = GameObject::Create("Doomed");
  // Kept out of the scene; otherwise the swap would delete it early and "destroyed" would come
  // before "render".
  h.world().DontDestroyOnLoad(doomed);
  doomed->AddComponent<Doomed>();
  h.world().Destroy(doomed);

  // Drops the first frame's entries, among them the probe's only "start".
  gCalls.clear();
  // A load asked for now swaps in the scene step of the next frame.
  struct Swap : Behaviour {
    bool done = false;
    void Update() override {
      if (!done) SceneManager::Get().LoadScene("Empty");
      done = true;
    }
  };
  struct SceneMarker : Behaviour {
    void OnDestroy() override { gCalls.push_back("scene-swap"); }
  };
  go->AddComponent<Swap>();
  // Left in the active scene, so its OnDestroy marks the moment the old scene is unloaded.
  GameObject::Create("Marker")->AddComponent<SceneMarker>();
  h.Frame(0.02);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"input", "fixed", "physics", "physics-wait", "update",
                                              "routine", "motion", "late",
                                              "scene-swap", "render", "end-of-frame",
                                              "destroyed"}));
  // The stubs are declared after h and die before it, so the engine must let go of them here.
  h.engine().SetInputDispatcher(nullptr);
  h.engine().SetPhysics(nullptr);
  h.engine().RemoveMotion(&m);
  h.engine().SetRenderer(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bl::test
