/*
 * Checks which hooks behaviours get, and in what order, as objects are activated, enabled,
 * destroyed and shut down, and also covers finds, references, reparenting and time scaling.
 * Recorder components add "name.hook" lines to one shared journal; a test acts, steps frames
 * through the harness and compares the journal with an exact list. Because the journal is shared
 * between tests, SetUp clears it, and Take empties it so that the next check sees only new lines.
 * The shutdown test builds its own engine and keeps its own list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/tests/TestComponents.h"
#include "engine/testing/Harness.h"

namespace bl::test {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    Recorder::Journal().clear();
  }
  // Empties the journal completely, so the per-frame lines it filters out are lost as well; a test
  // that needs them must read Recorder::Journal() before calling this.
  std::vector<std::string> Take() {
    auto j = Recorder::Journal();
    Recorder::Journal().clear();
    // Per-frame hooks make the journal noisy; tests that want them ask for them.
    std::erase_if(j, [](const std::string& s) {
      return s.ends_with(".Update") || s.ends_with(".LateUpdate") || s.ends_with(".FixedUpdate");
    });
    return j;
  }
  Harness h;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossActivationAndEnabling) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent);
  // Switched off before the recorders are added, because a component added to an active object
  // wakes at once.
  parent->SetActive(false);
  auto* rp = parent->AddComponent<Recorder>();
  auto* rc = child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty()) << "nothing wakes while inactive";

  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  h.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.Start", "C.Start"}));

  // Toggling the component writes a pair for C alone; toggling the parent writes lines for both,
  // with the parent first on the way down and on the way up.
  rc->SetEnabled(false);
  rc->SetEnabled(true);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable", "C.OnEnable", "P.OnDisable",
                                              "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
  h.Frame();
  EXPECT_TRUE(Take().empty()) << "Start and Awake run once";

  // OnDisable comes within this call, while OnDestroy waits for the flush in the next frame.
  h.world().Destroy(parent);
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
  h.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.OnDestroy", "C.OnDestroy"}));
  (void)rp;
}

// Switches its object's children off when it is disabled, as a paged panel does.
struct HidesChildrenOnDisable : Behaviour {
  void OnDisable() override {
    for (GameObject* c : gameObject()->children()) c->SetActive(false);
  }
};

TEST_F(LifecycleTest, AChildSwitchedOffByItsParentsOnDisableIsDisabledToo) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent);
  parent->AddComponent<HidesChildrenOnDisable>();
  child->AddComponent<Recorder>();
  h.Frame();
  Take();
  // The world notes that the child was on before the parent's hook switches it off, so the child
  // is still disabled, and just once.
  parent->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
  // Read without Take from here on, since Take would hide the very Update lines that must not
  // appear.
  Recorder::Journal().clear();
  h.Frame();
  EXPECT_TRUE(Recorder::Journal().empty()) << "no updates for a child that is switched off";
  // Gone with its scene, it leaves nothing behind in the running list.
  h.world().Destroy(parent);
  // The first frame frees both objects and the second runs the per-frame passes without them.
  h.Frame();
  h.Frame();
}

TEST_F(LifecycleTest, UpdateOrderWithinAFrame) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Recorder::Journal().clear();
  h.Frame(0.02);  // exactly one physics step
  EXPECT_EQ(Recorder::Journal(),
            (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}))
      << "Start before the first FixedUpdate, which comes in the first frame";
  // Cleared so that the second frame shows the steady order, without Start.
  Recorder::Journal().clear();
  h.Frame(0.02);
  EXPECT_EQ(Recorder::Journal(),
            (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, StartWaitsForAComponentDisabledInItsScene) {
  // Awake ignores the enabled flag, but Start is queued only when a behaviour is enabled, so three
  // frames pass without it.
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "enabled": false}]}]})"));
  h.RunFrames(3);
  auto j = Take();
  EXPECT_EQ(j, (std::vector<std::string>{"A.Awake"})) << "Awake runs, Start waits";
  h.Find("A")->GetComponent<Recorder>()->SetEnabled(true);
  h.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnEnable", "A.Start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButObjectLeavesFindsAtOnce) {
  GameObject* go = GameObject::Create("Gone");
  go->SetTag("Marked");
  Ref<GameObject> ref = go;
  h.world().Destroy(go);
  // The pointer can still be used here, because Destroy only queues the object and no frame has
  // run yet.
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(h.world().Find("Gone"), nullptr);
  EXPECT_EQ(h.world().FindWithTag("Marked"), nullptr);
  EXPECT_FALSE(ref) << "absent through a Ref at once; the object itself is freed at the end of the frame";
  EXPECT_NE(Object::LiveCount(), 0u);
  h.Frame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefIsGenerationChecked) {
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> ra = a;
  h.world().DestroyImmediate(a);
  GameObject* b = GameObject::Create("B");  // likely reuses the freed slot
  EXPECT_FALSE(ra);
  // Even if B now sits in A's old slot, the old reference must not lead to it.
  EXPECT_NE(ra.get(), b);
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsWorldPlacement) {
  GameObject* p = GameObject::Create("P");
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("C");
  c->transform().SetLocalPosition({1, 2, 3});

  // Passing true keeps the world position, so C stays at (1, 2, 3) although its parent is moved
  // and turned.
  c->SetParent(p, true);
  glm::vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 1, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  EXPECT_NEAR(w.z, 3, 1e-4);

  EXPECT_EQ(c->parent(), p);

  GameObject* d = GameObject::Create("D");
  d->transform().SetLocalPosition({1, 2, 3});
  d->SetParent(p, false);
  // Local values kept: a yaw of 90 degrees turns local +z into world +x.
  w = d->transform().position();
  // The turn takes local (1, 2, 3) to (3, 2, -1), and the parent's offset of (10, 0, 0) makes that
  // (13, 2, -1).
  EXPECT_NEAR(glm::length(w - glm::vec3(13, 2, -1)), 0, 1e-4);
  EXPECT_NEAR(glm::length(d->transform().forward() - glm::vec3(1, 0, 0)), 0, 1e-5);
}

TEST_F(LifecycleTest, SiblingIndexAndFinds) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* c = GameObject::Create("C", root);
  // Moves C from last to first, which pushes A to index 1 and B to 2.
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->children(), (std::vector<GameObject*>{c, a, b}));
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  b->SetTag("T");
  a->SetTag("T");
  // The result follows the hierarchy, not the order of tagging: B was tagged first but comes
  // second.
  EXPECT_EQ(h.world().FindGameObjectsWithTag("T"), (std::vector<GameObject*>{a, b}));
  EXPECT_EQ(h.world().Find("Root/B"), b);
  b->SetActive(false);
  EXPECT_EQ(h.world().Find("B"), nullptr) << "finds skip inactive objects";
  EXPECT_EQ(root->FindChild("B"), b) << "child lookup includes inactive";
  a->AddComponent<Recorder>();
  EXPECT_EQ(h.world().FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, TimeScaleScalesGameTimeOnly) {
  h.engine().time().timeScale = 0.5f;
  h.RunFrames(60);
  // Sixty frames add up to 1.0 s of real time, so half speed leaves 0.5 s of game time.
  EXPECT_NEAR(Time::time(), 0.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  h.Frame(5.0);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-6) << "real frame time is capped";
}


// What an OnDisable or OnDestroy may reach while the engine shuts down: the world (finds,
// a deferred destroy, a new object), the scenes, the store and an extension.
struct ShutdownLog {
  explicit ShutdownLog(Engine&) {}
  std::vector<std::string> lines;
};
// Points to a vector owned by the test, so the lines outlast the engine whose hooks write them. It
// must be set before such a hook runs, as Reach uses it without a check.
std::vector<std::string>* gShutdownLines = nullptr;

class ReachesTheEngine : public Behaviour {
 public:
  Ref<GameObject> other;
  bool makesOne = false;
  void OnDisable() override { Reach("OnDisable"); }
  void OnDestroy() override { Reach("OnDestroy"); }

 private:
  void Reach(const char* hook) {
    Engine& e = Engine::Current();
    e.world().Find("nothing by this name");
    // OnDisable has already destroyed the other object, which empties the reference at once, so
    // the later OnDestroy skips this.
    if (other) e.world().Destroy(other.get());
    e.scenes().GetActiveScene();
    e.store().GetInt("coins");
    e.Extension<ShutdownLog>().lines.push_back(gameObject()->name() + "." + hook);
    gShutdownLines->push_back(gameObject()->name() + "." + hook);
    if (makesOne && std::string_view(hook) == "OnDisable") {
      // Reset before the new object is made, and the new one has the flag off by default, so
      // exactly one extra object appears.
      makesOne = false;
      GameObject::Create("Made On The Way Out")->AddComponent<ReachesTheEngine>();
    }
  }
};

TEST_F(LifecycleTest, ShutdownRunsEveryHookWhileTheWholeEngineStands) {
  std::vector<std::string> lines;
  gShutdownLines = &lines;
  {
    auto engine = std::make_unique<Engine>();
    GameObject* scene = GameObject::Create("Scene Object");
    GameObject* kept = GameObject::Create("Persistent");
    engine->world().DontDestroyOnLoad(kept);
    auto* a = scene->AddComponent<ReachesTheEngine>();
    // Has no component that records, so it leaves no line in the expected list.
    a->other = GameObject::Create("Doomed");
    a->makesOne = true;
    kept->AddComponent<ReachesTheEngine>();
    engine->Tick(1.0 / 60);
    // This is the step under test: the hooks must run while the world, scenes, store and extension
    // can still be used.
    engine.reset();
  }
  gShutdownLines = nullptr;
  // The scene first, then the persistent set with what the hooks made; hooks before memory.
  EXPECT_EQ(lines, (std::vector<std::string>{"Scene Object.OnDisable", "Scene Object.OnDestroy",
                                             "Persistent.OnDisable", "Made On The Way Out.OnDisable",
                                             "Persistent.OnDestroy", "Made On The Way Out.OnDestroy"}));
}

}  // namespace
}  // namespace bl::test
