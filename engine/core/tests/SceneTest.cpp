/*
 * Checks scene loading from the outside: scenes, prefabs and a build list are written as JSON into
 * a temporary content folder, the engine is pointed at it, and the tests load through the scene
 * manager. Loads are asked for between frames, where they take effect at once, and from a
 * behaviour's Update, where the swap comes later in the frame. The results are read back through
 * object lookups, Refs, async operations, the last error text, a failure listener and recorded log
 * lines. Files have to be on disk before the load that reads them, and console logging is switched
 * off for a test and on again after it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/tests/TestComponents.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// A content folder of its own, with a build list of three small scenes.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    Log::SetConsoleEnabled(false);
    // The running test's name is part of the path, so the tests of this fixture do not write into
    // each other's folder.
    dir_ = fs::temp_directory_path() /
           ("bayline-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "prefabs");
    // The position in this list is the build index: Start is 0, Menu is 1 and Career is 2. The
    // test that loads by index relies on this order.
    Write("build.json", R"({"scenes": ["Start", "Menu", "Career"]})");
    Write("scenes/Start.json", R"({"objects": [{"name": "Splash", "components": [{"type": "Recorder"}]}]})");
    // Manager refers to "Canvas/Panel", an object that comes later in the file and is inactive, so
    // the load has to resolve references to objects further down and to inactive ones.
    Write("scenes/Menu.json", R"({"objects": [
      {"name": "Manager", "id": "mgr", "components": [{"type": "Recorder", "value": 7, "other": "Canvas/Panel"}]},
      {"name": "Canvas", "children": [{"name": "Panel", "active": false}]}]})");
    Write("scenes/Career.json", R"({"objects": [{"name": "Level"}]})");
    h.engine().SetContentDir(dir_.string());
    // The cache is reached without a loader instance and can outlive a test. It is emptied here
    // and in TearDown so that a prefab read from one test's folder does not serve another test.
    SceneLoader::ClearPrefabCache();
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    SceneLoader::ClearPrefabCache();
    fs::remove_all(dir_);
  }
  // Replaces the whole file if it exists. The stream is a temporary that closes at the end of the
  // statement, so the text is on disk before the next load. The parent folder must exist already,
  // which is why SetUp makes scenes and prefabs first.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir_ / rel) << text;
  }

  fs::path dir_;
  // Being a member, it is built before SetUp and destroyed after TearDown, so the engine outlives
  // the content folder.
  Harness h;
};

TEST_F(SceneTest, LoadsByIndexAndNameAndReportsTheActiveScene) {
  ASSERT_TRUE(h.scenes().LoadScene(1));
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Menu");
  EXPECT_EQ(h.scenes().GetActiveScene().buildIndex, 1);
  auto* mgr = h.Find("Manager")->GetComponent<Recorder>();
  EXPECT_EQ(mgr->value, 7);
  // An assertion that stops the test, since the next lines read through the Ref.
  ASSERT_TRUE(mgr->other);
  EXPECT_EQ(mgr->other->name(), "Panel");
  EXPECT_FALSE(mgr->other->activeSelf());

  ASSERT_TRUE(h.scenes().LoadScene("Career"));
  // A load replaces the scene: Menu's objects are gone once Career is in.
  EXPECT_EQ(h.Find("Manager"), nullptr);
  EXPECT_NE(h.Find("Level"), nullptr);
}

TEST_F(SceneTest, RefsReadAbsentAfterTheirSceneUnloads) {
  ASSERT_TRUE(h.scenes().LoadScene("Menu"));
  Ref<Recorder> mgr = h.Find("Manager")->GetComponent<Recorder>();
  ASSERT_TRUE(mgr);
  ASSERT_TRUE(h.scenes().LoadScene("Start"));
  EXPECT_FALSE(mgr);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
  ASSERT_TRUE(h.scenes().LoadScene("Start"));
  GameObject* keep = GameObject::Create("Keeper");
  // Only the parent is marked as persistent below; the child has to survive because it belongs to
  // it.
  GameObject::Create("Child", keep);
  h.world().DontDestroyOnLoad(keep);
  GameObject* drop = GameObject::Create("Dropped");
  Ref<GameObject> dropRef = drop;
  ASSERT_TRUE(h.scenes().LoadScene("Menu"));
  // The second load shows that persistence is not used up by the first.
  ASSERT_TRUE(h.scenes().LoadScene("Career"));
  EXPECT_EQ(h.Find("Keeper/Child")->parent(), keep);
  EXPECT_FALSE(dropRef);
}

TEST_F(SceneTest, LoadDuringAFrameSwapsInTheSceneStep) {
  ASSERT_TRUE(h.scenes().LoadScene("Start"));
  h.Frame();
  ASSERT_TRUE(h.scenes().LoadScene("Career"));  // outside a frame: at once
  EXPECT_NE(h.Find("Level"), nullptr);

  struct Loader : Behaviour {
    void Update() override {
      // Inside a frame this only files a request. Update goes on with the old world, so the lookup
      // two lines below still finds "Level" from Career.
      if (!asked) SceneManager::Get().LoadScene("Menu");
      asked = true;
      sawOldScene = Engine::Current().world().Find("Level") != nullptr;
    }
    bool asked = false;
    bool sawOldScene = false;
  };
  GameObject* g = GameObject::Create("Loader");
  // Without this the swap would destroy the loader together with Career, and `l` could not be read
  // after the frame.
  h.world().DontDestroyOnLoad(g);
  auto* l = g->AddComponent<Loader>();
  h.Frame();
  EXPECT_TRUE(l->sawOldScene) << "the swap waits for the scene step";
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Menu");
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(h.scenes().LoadScene("Start"));
  auto op = h.scenes().LoadSceneAsync("Menu");
  // Set before a frame has run, so the load cannot activate ahead of the hold.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.f);
  // Far more frames than such a small file should need: progress stops at 0.9 because activation
  // is withheld, not because reading is slow, and Start stays active meanwhile.
  h.RunFrames(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Start");
  op->allowSceneActivation = true;
  // One frame after permission is enough to activate the scene and take progress from 0.9 to 1.
  h.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Menu");
}

TEST_F(SceneTest, AsyncLoadAskedInAFrameActivatesNoSoonerThanTheNext) {
  ASSERT_TRUE(h.scenes().LoadScene("Start"));
  struct Asker : Behaviour {
    std::shared_ptr<AsyncOperation> op;
    void Update() override {
      // The operation is kept, so Update asks once although it runs in both frames.
      if (!op) op = SceneManager::Get().LoadSceneAsync("Career");
    }
  };
  GameObject* g = GameObject::Create("Asker");
  h.world().DontDestroyOnLoad(g);
  auto* a = g->AddComponent<Asker>();
  // The request is made during this frame, which must end with Start still active; the second
  // frame completes it.
  h.Frame();
  ASSERT_TRUE(a->op);
  EXPECT_FALSE(a->op->isDone());
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Start");
  h.Frame();
  EXPECT_TRUE(a->op->isDone());
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Career");
}

TEST_F(SceneTest, ReloadOfTheActiveSceneBuildsFreshObjects) {
  ASSERT_TRUE(h.scenes().LoadScene("Menu"));
  Ref<GameObject> before = h.Find("Manager");
  ASSERT_TRUE(h.scenes().LoadScene(h.scenes().GetActiveScene().name));
  // A Ref follows one object, not a name: it reads absent although the new scene has a "Manager"
  // too.
  EXPECT_FALSE(before);
  EXPECT_NE(h.Find("Manager"), nullptr);
}

TEST_F(SceneTest, PrefabInstancesKeepIdsLocalAndTakeOverrides) {
  // The root refers to its child by the id "tip". Two instances in one scene hold that id twice,
  // so each has to look it up within itself.
  Write("prefabs/Pair.json", R"({"name": "Pair", "components": [{"type": "Recorder", "other": "tip"}],
    "children": [{"name": "Tip", "id": "tip", "components": [{"type": "Recorder", "value": 1}]}]})");
  // The key "Tip:Recorder" under "set" names a child and a component of the instance, and the
  // object after it gives the fields to change. Right's tip thus gets 5 while Left's keeps the
  // prefab's 1. The id "right" is given in the scene itself, so Watcher can refer to it.
  Write("scenes/Career.json", R"({"objects": [
    {"prefab": "Pair", "name": "Left", "position": [-2, 0, 0]},
    {"prefab": "Pair", "name": "Right", "id": "right", "set": {"Tip:Recorder": {"value": 5}}},
    {"name": "Watcher", "components": [{"type": "Recorder", "other": "right"}]}]})");
  ASSERT_TRUE(h.scenes().LoadScene("Career")) << h.scenes().lastError();
  auto* left = h.Find("Left")->GetComponent<Recorder>();
  auto* right = h.Find("Right")->GetComponent<Recorder>();
  EXPECT_EQ(left->other->parent()->name(), "Left");
  EXPECT_EQ(right->other->parent()->name(), "Right");
  EXPECT_EQ(h.Find("Left/Tip")->GetComponent<Recorder>()->value, 1);
  EXPECT_EQ(h.Find("Right/Tip")->GetComponent<Recorder>()->value, 5);
  EXPECT_EQ(h.Find("Watcher")->GetComponent<Recorder>()->other.get(), h.Find("Right"));
  EXPECT_FLOAT_EQ(h.Find("Left")->transform().position().x, -2.f);

  // The same prefab is made once more without a scene file, as game code would do it; the instance
  // must come out active.
  GameObject* spawned = SceneLoader::InstantiatePrefab("Pair");
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(spawned->activeInHierarchy());
}

TEST_F(SceneTest, ButtonsCallOperationsWithTheirArgument) {
  // The target "Menu" is the object of that name in this text, not the scene from the build list.
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "Menu", "components": [{"type": "Recorder"}]},
    {"name": "Button", "components": [{"type": "Recorder",
       "onPoke": [{"target": "Menu", "op": "Poke", "arg": 3}]}]}]})"));
  auto* button = h.Find("Button")->GetComponent<Recorder>();
  ASSERT_EQ(button->onPoke.size(), 1u);
  // The stored call carries its own argument, 3. The harness call after it passes 9 directly and
  // overwrites `poked`, so both ways reach the same operation.
  EXPECT_TRUE(button->onPoke[0].Invoke());
  EXPECT_EQ(h.Find("Menu")->GetComponent<Recorder>()->poked, 3);
  EXPECT_TRUE(h.Invoke("Menu", "Poke", OpArg::Int(9)));
  EXPECT_EQ(h.Find("Menu")->GetComponent<Recorder>()->poked, 9);
  EXPECT_FALSE(h.Invoke("Menu", "NoSuchOperation"));
}

// One row of the table below. The message is searched for as a part of the error, so a row can
// quote just the piece that matters.
struct BadScene {
  const char* name;
  const char* json;
  const char* message;  // what the error must say
};

TEST_F(SceneTest, BadScenesFailWithOneClearMessage) {
  // Each row has a single fault, and the message must lead to it: nested objects by path ('A/B'),
  // list entries by index counted from 0, so the `true` in [1, true] is weights[1]. The integer
  // 4294967296 is 2^32, which would become 0 if it were cut to 32 bits, so it has to be refused
  // before it is narrowed.
  const BadScene cases[] = {
      {"malformed JSON", R"({"objects": [ {"name": "A" ]})", "Career.json: malformed JSON"},
      {"unknown component", R"({"objects": [{"name": "A", "children": [{"name": "B",
         "components": [{"type": "Nope"}]}]}]})",
       "object 'A/B': field 'Nope': unknown component type \"Nope\""},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "valeu": 1}]}]})",
       "object 'A': field 'Recorder.valeu': unknown field"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "value": "7"}]}]})",
       "object 'A': field 'Recorder.value': expected an integer, found a string"},
      {"wrong element type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "weights": [1, true]}]}]})",
       "field 'Recorder.weights[1]': expected a number, found a boolean"},
      {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "Ghost"}]}]})",
       "object 'A': field 'Recorder.other': dangling reference \"Ghost\""},
      {"reference of the wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "B"}]},
         {"name": "B"}]})",
       "field 'Recorder.peer': reference \"B\": the target has no component of the wanted type"},
      {"call to a missing operation", R"({"objects": [{"name": "A", "components": [{"type": "Recorder",
         "onPoke": [{"target": "A", "op": "Poek"}]}]}]})",
       "value \"Poek\" is unknown (limit: an operation of 'A')"},
      {"call with the wrong argument", R"({"objects": [{"name": "A", "components": [{"type": "Recorder",
         "onPoke": [{"target": "A", "op": "Poke", "arg": "three"}]}]}]})",
       "operation 'Poke' cannot take a string argument"},
      {"call with an integer beyond 32 bits", R"({"objects": [{"name": "A", "components": [{"type": "Recorder",
         "onPoke": [{"target": "A", "op": "Poke", "arg": 4294967296}]}]}]})",
       "field 'Recorder.onPoke[0].arg': value 4294967296 is out of range (limit: from -2147483648 to 2147483647)"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
       "object 'A': field 'colour': unknown field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same scene name gets new contents in every pass, so a load has to read the file again
    // and not reuse an earlier result.
    Write("scenes/Career.json", c.json);
    ASSERT_TRUE(h.scenes().LoadScene("Start"));
    // Counted after Start has been loaded afresh, so that it is the exact number the failed load
    // must leave behind.
    size_t before = h.world().ObjectCount();
    EXPECT_FALSE(h.scenes().LoadScene("Career"));
    EXPECT_NE(h.scenes().lastError().find(c.message), std::string::npos) << h.scenes().lastError();
    EXPECT_NE(h.scenes().lastError().find("Career.json"), std::string::npos);
    EXPECT_EQ(h.scenes().GetActiveScene().name, "Start") << "the old scene stays";
    EXPECT_EQ(h.world().ObjectCount(), before) << "nothing half-built is left behind";
  }
}

TEST_F(SceneTest, MissingSceneAndMissingFile) {
  EXPECT_FALSE(h.scenes().LoadScene("Nowhere"));
  EXPECT_NE(h.scenes().lastError().find("not in the build list"), std::string::npos);
  // Career stays in the build list while its file goes, which gives a different error from a name
  // that was never listed.
  fs::remove(dir_ / "scenes/Career.json");
  EXPECT_FALSE(h.scenes().LoadScene("Career"));
  EXPECT_NE(h.scenes().lastError().find("cannot be read"), std::string::npos);
  // The async form does not throw or hang: it ends with both isDone and failed set. Code that
  // waits for isDone therefore has to look at failed before it counts on the new scene.
  auto op = h.scenes().LoadSceneAsync("Career");
  h.RunFrames(3);
  EXPECT_TRUE(op->isDone()) << "a failed load ends, so that nothing waits on it for ever";
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("cannot be read"), std::string::npos);
}

// Loads that game code asks for during a frame, whose result nobody looks at, reach the
// failure listener (the app shows them and goes back to the menu, or exits headless).
class LoadsInUpdate : public Behaviour {
 public:
  std::function<void()> load;
  void Update() override {
    // The function is taken out of `load` before it runs, so a request is made once even though
    // Update runs again in the following frames.
    if (load) std::exchange(load, nullptr)();
  }
};

TEST_F(SceneTest, FailedLoadsDuringPlayReachTheListenerAndTheSceneStays) {
  // 1e39 is well-formed JSON but lies beyond the largest float, about 3.4e38, so the file parses
  // and the load still fails.
  Write("scenes/Career.json", R"({"objects": [{"name": "Level", "scale": 1e39}]})");
  std::vector<std::string> failures;
  h.scenes().SetFailureListener([&](const SceneManager::LoadFailure& f) { failures.push_back(f.scene + ": " + f.error); });
  ASSERT_TRUE(h.scenes().LoadScene("Start"));
  // The loader is an ordinary object of Start. It lasts through all the cases only because every
  // load fails and the scene stays.
  auto* loader = GameObject::Create("Loader")->AddComponent<LoadsInUpdate>();
  std::shared_ptr<AsyncOperation> op;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"blocking, a bad file", [&] { SceneManager::Get().LoadScene("Career"); }},
      {"blocking, not in the build list", [&] { SceneManager::Get().LoadScene("Nowhere"); }},
      {"blocking, no such index", [&] { SceneManager::Get().LoadScene(9); }},
      {"async, a bad file", [&] { op = SceneManager::Get().LoadSceneAsync("Career"); }},
      {"async, not in the build list", [&] { op = SceneManager::Get().LoadSceneAsync("Nowhere"); }},
  };
  for (auto& [what, load] : cases) {
    failures.clear();
    // Drops the previous case's operation, so the check on `op` below runs just for cases that
    // started an async load themselves.
    op.reset();
    loader->load = load;
    // Leaves time for an async load to fail, and shows that a failure is reported once and not
    // again in later frames.
    h.RunFrames(4);
    ASSERT_EQ(failures.size(), 1u) << what;
    EXPECT_EQ(failures[0].find('\n'), std::string::npos) << failures[0];
    if (op) {
      EXPECT_TRUE(op->isDone() && op->failed()) << what;
    }
    EXPECT_EQ(h.scenes().GetActiveScene().name, "Start") << what;
    EXPECT_NE(h.Find("Splash"), nullptr) << what;
  }
  // The list is cleared at the start of a pass, not at its end, so here it still holds the failure
  // of the last case, the async load of "Nowhere".
  EXPECT_NE(failures[0].find("Nowhere: scene 'Nowhere' is not in the build list"), std::string::npos) << failures[0];
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// Prefabs that each include the next twice copy the last one's data 2^13 times: the load
// stops at its budget of copied bytes with one line, and the scene it had goes on.
TEST_F(SceneTest, PrefabsThatMultiplyTheirDataStopAtTheLoadsBudget) {
  // Writes Bomb1 to Bomb13, each with two children made from the next. The files are tiny, yet
  // Bomb14 would be copied 8192 times.
  for (int i = 1; i < 14; ++i) {
    const std::string next = "Bomb" + std::to_string(i + 1);
    Write("prefabs/Bomb" + std::to_string(i) + ".json",
          R"({"name": "Level", "children": [{"prefab": ")" + next + R"("}, {"prefab": ")" + next + R"("}]})");
  }
  // A name of 2^20 bytes. 64 such copies make 67108864 bytes, the whole budget, so the load has to
  // stop after under a hundredth of the 8192 copies.
  Write("prefabs/Bomb14.json", R"({"name": ")" + std::string(1u << 20, 'x') + R"("})");
  EXPECT_EQ(h.RefusalProblem(R"({"objects": [{"prefab": "Bomb1"}]})",
                             "field 'prefab': \"Bomb14\": "),
            "");
  EXPECT_NE(h.scenes().lastError().find(" is out of range (limit: at most 67108864 bytes copied in one load)"), std::string::npos)
      << h.scenes().lastError();
}

// A build list that cannot be right is not used, with one log line that holds `message`.
void ExpectBuildListVoided(const std::string& list, const std::string& message) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side apart. Calls within one process
  // share the path, so the folder is removed at the end of each.
  fs::path dir = fs::temp_directory_path() / ("bayline-buildlist-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  // `list` goes into the JSON array as it stands, so callers pass quoted names with commas between
  // them.
  std::ofstream(dir / "build.json") << R"({"scenes": [)" << list << "]}";
  Log::SetConsoleEnabled(false);
  // Recording begins before the harness exists and the folder is set, so the count of one line
  // covers both of these steps.
  LogRecorder log;
  Harness h;
  h.engine().SetContentDir(dir.string());
  // Zero, not the number of good entries: one bad name drops the whole list.
  EXPECT_EQ(h.scenes().sceneCountInBuildSettings(), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(message), std::string::npos) << log.lines()[0];
  Log::SetConsoleEnabled(true);
  fs::remove_all(dir);
}

// Names in the build list reach files: one that climbs out of content/ voids the list.
TEST(BuildList, ANameOutsideContentVoidsTheList) {
  // "Start" at index 0 is fine; the name at index 1 alone voids the list, and the message points
  // to it.
  ExpectBuildListVoided(R"("Start", "../../etc/passwd")",
                        "scenes[1]: a name cannot hold a '..' part; the build list is not used");
}

// A build list far beyond any game is a mistake: one line, and the list is not used.
TEST(BuildList, AHundredThousandScenesAreNotUsed) {
  std::string list;
  // The first name has no comma before it, which gives "S0", "S1" and so on up to "S99999".
  for (int i = 0; i < 100000; ++i) list += (i ? ", \"S" : "\"S") + std::to_string(i) + "\"";
  ExpectBuildListVoided(list, "build.json: object '(top)': field 'scenes': count 100000 is out of range (limit: "
                              "from 0 to 1000); the build list is not used");
}

// A symbolic link inside content/ that leads out of it is refused, whatever it links (a
// prefab, a folder of prefabs, a level file); one that stays inside is followed, and so is a
// content folder reached through a link of its own.
TEST(ContentLinks, ALinkOutOfContentIsRefused) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / ("bayline-links-" + std::to_string(::getpid()));
  const fs::path real = base / "real", outside = base / "outside";
  fs::create_directories(real / "prefabs");
  fs::create_directories(real / "levels");
  fs::create_directories(outside / "more");
  const char* prefab = R"({"name": "Crate"})";
  // The same valid prefab text is used on both sides of the boundary, so a refusal can only come
  // from where a link leads, not from what the file says.
  std::ofstream(outside / "secret.json") << prefab;
  std::ofstream(outside / "more" / "crate.json") << prefab;
  std::ofstream(real / "prefabs" / "crate.json") << prefab;
  fs::create_symlink(outside / "secret.json", real / "prefabs" / "linked_file.json");
  fs::create_directory_symlink(outside / "more", real / "prefabs" / "linked_folder");
  fs::create_symlink(outside / "secret.json", real / "levels" / "01.json");
  fs::create_symlink(real / "prefabs" / "crate.json", real / "prefabs" / "inside.json");
  // The engine is given this link as its content folder. The boundary therefore has to be judged
  // by the real folder behind it, or even "crate" would count as outside.
  fs::create_directory_symlink(real, base / "link_to_content");

  Log::SetConsoleEnabled(false);
  Harness h;
  h.engine().SetContentDir((base / "link_to_content").string());
  const struct {
    const char* prefab;
    // In "linked_folder/crate" the link is a folder in the middle of the path and the last part is
    // a plain file, so checking the last part alone would not catch it.
    bool loads;
  } cases[] = {{"linked_file", false}, {"linked_folder/crate", false}, {"inside", true}, {"crate", true}};
  for (const auto& c : cases) {
    const std::string scene = std::string(R"({"objects": [{"prefab": ")") + c.prefab + "\"}]}";
    if (c.loads) {
      EXPECT_TRUE(h.LoadSceneJson(scene)) << c.prefab << ": " << h.scenes().lastError();
    } else {
      EXPECT_EQ(h.RefusalProblem(scene, "a symbolic link leads out of the content folder"), "") << c.prefab;
    }
  }
  DataValue level;
  std::string error;
  // A level file read directly by path under the content folder meets the same check as a prefab
  // named in a scene.
  EXPECT_FALSE(SceneLoader::ReadFile(h.engine().contentDir() + "/levels/01.json", level, error));
  EXPECT_NE(error.find("01.json: a symbolic link leads out of the content folder"), std::string::npos) << error;
  // Outside content/ a file given by path is the user's own choice.
  EXPECT_TRUE(SceneLoader::ReadFile((outside / "secret.json").string(), level, error)) << error;
  Log::SetConsoleEnabled(true);
  // remove_all deletes symbolic links themselves and does not follow them, so the links in the
  // tree do no harm here.
  fs::remove_all(base);
}

}  // namespace
}  // namespace bl::test
