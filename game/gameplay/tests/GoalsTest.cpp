/*
 * Puts a tagged body inside a level's goal and checks what follows in the store, the analytics,
 * the sounds, the camera and the cleared panel. A test builds the mode's scene, adds a bay for
 * Career or a destination for other modes, runs a frame, and then drives the body in. In most
 * tests a change of the coin balance marks the arrival, and later delays are counted from it. The
 * last tests cover writes that fail, overflow or are cut off by a kill.
 */
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "backend/store/SqliteStore.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/DestinationTrigger.h"
#include "game/gameplay/ParkingScenario.h"
#include "game/gameplay/tests/ModeSceneFixture.h"
#include "game/story/Level6Behaviour.h"
#include "game/testing/TestClips.h"

namespace bl::test {
namespace {

// A story level's ending, noting what the store held when the bay handed over.
class Level6Ending final : public Level6Behaviour {
 public:
  int calls = 0;
  int progressSeen = -1;
  void EndingAnim() override {
    ++calls;
    // The -1 default tells a missing key from a stored 0.
    progressSeen = PlayerPrefs::GetInt(keys::DrivingLevelsUnlocked, -1);
  }
};

class GoalsTest : public ModeSceneTest {
 protected:
  // The car of the level, a body that physics moves, and the level's goal ahead of it.
  void BuildLevel(const std::string& mode, int level) {
    BuildModeScene(mode, level);
    GameObject* cam = GameObject::Create("Camera");
    camera = cam->AddComponent<Camera>();
    cameraAnim = cam->AddComponent<Animation>();
    // Off, so that a playing camera clip in a test means a goal started it.
    cameraAnim->playAutomatically = false;
    cameraAnim->clip = TimedClip("camera_move", 1.5f);
  }

  ParkingScenario* AddBay() {
    GameObject* bay = GameObject::Create("Bay");
    // The spot DriveIn uses, so the body overlaps the trigger from the start; move one and the
    // other must follow.
    bay->transform().SetPosition({0, 1, 40});
    bay->AddComponent<BoxCollider>()->isTrigger = true;
    bay->GetComponent<BoxCollider>()->size = {2.7f, 2, 5.5f};
    auto* sfx = bay->AddComponent<AudioSource>();
    sfx->clip = {"success", 1.f};
    sfx->playOnAwake = false;
    auto* p = bay->AddComponent<ParkingScenario>();
    GameObject* controls = GameObject::Create("GameControls");
    controlsTween = AddTween(controls);
    p->gameControls = controls;
    p->confettis = {GameObject::Create("Confetti A"), GameObject::Create("Confetti B")};
    for (auto& c : p->confettis) c->SetActive(false);
    return p;
  }

  DestinationTrigger* AddDestination(int effects = 1) {
    GameObject* goal = GameObject::Create("Destination");
    goal->transform().SetPosition({0, 1, 40});
    auto* box = goal->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 2, 6};
    goal->AddComponent<AudioSource>()->playOnAwake = false;
    Child(goal, "Point");
    auto* d = goal->AddComponent<DestinationTrigger>();
    d->winSfx = {"win", 0.8f};
    // Set by BuildLevel, which must therefore run first; before it the pointer is null.
    d->camera = cameraAnim;
    d->sizeIncrement = 0.5f;
    d->scaleUpTime = 0.5f;
    for (int i = 0; i < effects; ++i) {
      auto* ps = GameObject::Create("Win effect")->AddComponent<ParticleSystem>();
      ps->playOnAwake = false;
      // With no steady emission and a life of 30 seconds, the particle count is the sum of the
      // goal's bursts, and none of them expires during a test.
      ps->rateOverTime = 0;
      ps->startLifetime = FloatRange(30.f);
      d->winParticlesEffect.push_back(ps->gameObject());
    }
    return d;
  }

  // A plain body tagged as the player's, placed inside the goal on the next step.
  GameObject* DriveIn(const std::string& tag = "Player") {
    GameObject* car = GameObject::Create("Visitor");
    car->SetTag(tag);
    car->transform().SetPosition({0, 1, 40});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(1200);
    car->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
    return car;
  }

  // Runs frames until the coins change; the frame of arrival.
  bool RunUntilArrival(double timeout = 1) {
    // The balance is read at the call, so no frame may run between DriveIn and this: a payment
    // already made would go unseen and the wait would end in false. A balance that is already full
    // does not change either, so the saturation test waits a fixed time.
    int before = PlayerPrefs::GetInt(keys::coins);
    return h.RunUntil([&] { return PlayerPrefs::GetInt(keys::coins) != before; }, timeout);
  }

  Camera* camera = nullptr;
  Animation* cameraAnim = nullptr;
  TweenAnimation* controlsTween = nullptr;
};

TEST_F(GoalsTest, CareerProgressAndCoinsAtTheBay) {
  // Two rules run through the rows. The coins grow by 100 x (level + 1), with levels counted from
  // zero, and the key goes up by one when the level is at or past the stored value. Level 2 with 3
  // stored and 300 coins thus ends at key 3 and 600 coins.
  struct Case {
    int level;
    int stored;  // -1: absent
    int coins;
    int expectKey;
    int expectCoins;
  } cases[] = {
      {0, -1, 0, 1, 100},   // first level of a fresh installation
      {2, 2, 0, 3, 300},    // the highest open level opens the next
      {2, 3, 300, 3, 600},  // replayed: same key, coins again
      {3, 7, 0, 7, 400},    // an earlier level leaves the key
      {7, 7, 50, 8, 850},  {9, 9, 0, 10, 1000},
      {5, 2, 0, 3, 600},  // past the open levels: the stored value plus one
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    // A fresh store keeps the last row's key out, so that a row with -1 really starts without one.
    h.engine().SetStore(std::make_unique<MemoryStore>());
    if (c.stored >= 0) PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, c.stored);
    PlayerPrefs::SetInt(keys::coins, c.coins);
    analytics.Clear();
    BuildLevel("Career", c.level);
    AddBay();
    h.Frame();
    DriveIn();
    ASSERT_TRUE(RunUntilArrival());
    EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevelsUnlocked), c.expectKey);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), c.expectCoins);
    EXPECT_EQ(GuiManager::levelcoins, 100 * (c.level + 1));
    EXPECT_TRUE(
        analytics.Contains("Driving Mode Level Completed Num:  " + std::to_string(c.level + 1)));
  }
}

TEST_F(GoalsTest, DestinationProgressByMode) {
  // Here the key becomes the level's number counted from one, unless it is already higher: level 6
  // with 2 stored gives 7, where the Career bay would add one and give 3. Level 3 with 10 stored
  // leaves 10.
  struct Case {
    std::optional<std::string> mode;
    int level;
    int stored;
    std::string key, event;
    int expectKey;
  } cases[] = {
      {"Advanced", 19, 19, "AdvancedLevelsUnlocked", "Advanced Mode Level Completed Num:  20", 20},
      {"Advanced", 3, 10, "AdvancedLevelsUnlocked", "Advanced Mode Level Completed Num:  4", 10},
      {"Advanced", 6, 2, "AdvancedLevelsUnlocked", "Advanced Mode Level Completed Num:  7", 7},
      {"One Touch", 4, 4, "OneTouchLevelsUnlocked", "One Touch Mode Level Completed Num:  5", 5},
      {"", 0, 0, "OneTouchLevelsUnlocked", "One Touch Mode Level Completed Num:  1", 1},
      // The lots keep their own count and pay as a mode does; One Touch is left alone.
      {"CarEscape", 19, 19, "CarEscapeLevelsUnlocked", "Car Escape Level Completed Num:  20", 20},
      {"CarEscape", 2, 5, "CarEscapeLevelsUnlocked", "Car Escape Level Completed Num:  3", 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.event);
    h.engine().SetStore(std::make_unique<MemoryStore>());
    PlayerPrefs::SetInt(c.key, c.stored);
    analytics.Clear();
    BuildLevel(c.mode.value_or("One Touch"), c.level);
    MenuManagerStatics::modeLoaded = c.mode;
    DestinationTrigger* d = AddDestination();
    h.Frame();
    const Color before = Color::White();
    DriveIn();
    ASSERT_TRUE(RunUntilArrival());
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.expectKey);
    if (c.mode == "CarEscape") {
      EXPECT_EQ(PlayerPrefs::GetInt(keys::OneTouchLevelsUnlocked), 0);
    }
    EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 100 * (c.level + 1));
    EXPECT_EQ(GuiManager::levelcoins, 100 * (c.level + 1));
    EXPECT_EQ(analytics.events().back(), c.event);
    EXPECT_TRUE(d->arrived());
    // The trigger is off after the arrival, so the body resting in it cannot set it off again. A
    // destination stops the body by making it kinematic, while the bay freezes its position by
    // constraints.
    EXPECT_FALSE(d->gameObject()->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(h.Find("Visitor")->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(gui->GameplayAnim->isPlaying());
    (void)before;
  }
}

TEST_F(GoalsTest, PanelOpensTwoSecondsAfterTheBayThreeAfterADestination) {
  struct Case {
    std::string mode;
    double opensAt;
  } cases[] = {{"Career", 2.0}, {"Advanced", 3.0}, {"One Touch", 3.0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.mode);
    BuildLevel(c.mode, 0);
    if (c.mode == "Career") {
      AddBay();
    } else {
      AddDestination();
    }
    h.Frame();
    DriveIn();
    ASSERT_TRUE(RunUntilArrival());
    const double arrival = Time::time();
    EXPECT_TRUE(cameraAnim->isPlaying());
    EXPECT_FALSE(gui->levelCleared()) << "progress is written before any panel opens";
    ASSERT_TRUE(h.RunUntil([&] { return gui->levelCleared(); }, 5));
    // Both moments are seen only at frame ends, so the measured delay may be off by about a frame.
    EXPECT_NEAR(Time::time() - arrival, c.opensAt, 1.5 * Harness::kFrame);
    if (c.mode == "Career") {
      EXPECT_EQ(camera->farClipPlane, 1000.f);
      h.RunFor(1.05);
      EXPECT_EQ(camera->farClipPlane, 1.f) << "the level behind the panel is no longer drawn";
    }
  }
}

TEST_F(GoalsTest, BayArrivalFreezesTheCarPlaysTheShowAndTheControlsTween) {
  BuildLevel("Career", 1);
  ParkingScenario* bay = AddBay();
  h.Frame();
  GameObject* car = DriveIn();
  // Drops earlier sounds, so the list below holds only what the arrival played.
  ClearPlayed();
  ASSERT_TRUE(RunUntilArrival());
  EXPECT_EQ(car->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezePosition);
  EXPECT_TRUE(cameraAnim->isPlaying());
  for (auto& c : bay->confettis) EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"success"});
  // The two checks, at 0.9 and 1.1 seconds, bracket a start about one second after the arrival.
  h.RunFor(0.9);
  EXPECT_FALSE(controlsTween->isPlaying());
  h.RunFor(0.2);
  EXPECT_TRUE(controlsTween->isPlaying());
}

TEST_F(GoalsTest, StoryBayHandsTheEndingOver) {
  BuildLevel("Career", 5);
  ParkingScenario* bay = AddBay();
  bay->isLevel6EndAnim = true;
  bay->isLevel9EndAnim = true;  // the first flag wins
  auto* story = GameObject::Create("Level 6 story")->AddComponent<Level6Ending>();
  PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, 5);
  h.Frame();
  DriveIn();
  ASSERT_TRUE(RunUntilArrival());
  EXPECT_EQ(story->calls, 1);
  EXPECT_EQ(story->progressSeen, 5) << "the ending is called before the progress is written";
  EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevelsUnlocked), 6);
  h.RunFor(1.1);
  EXPECT_TRUE(controlsTween->isPlaying());
  // Now 5.1 seconds after the arrival, well past the 2 seconds at which an ordinary bay opens the
  // panel: with a story flag set, the bay leaves the panel and the far plane alone.
  h.RunFor(4);
  EXPECT_FALSE(gui->levelCleared());
  EXPECT_EQ(camera->farClipPlane, 1000.f);
}

TEST_F(GoalsTest, StoryFlagWithoutItsStoryStillRecordsTheLevel) {
  BuildLevel("Career", 6);
  AddBay()->isLevel7EndAnim = true;
  h.Frame();
  DriveIn();
  ASSERT_TRUE(RunUntilArrival());
  // The absent key counts as 0 and level 6 lies past it, so the bay adds one and stores 1, not 7.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevelsUnlocked), 1);
  h.RunFor(4);
  // The flag alone holds the panel back, even with no story object to open it.
  EXPECT_FALSE(gui->levelCleared());
}

TEST_F(GoalsTest, BayPaysOnceEvenIfTheCarComesBackIn) {
  BuildLevel("Career", 0);
  ParkingScenario* bay = AddBay();
  h.Frame();
  GameObject* car = DriveIn();
  ASSERT_TRUE(RunUntilArrival());
  // Out and back in (the freeze normally prevents it).
  car->transform().SetPosition({0, 1, 0});
  // Gives physics time to see the body outside, so that the return is a new entry into the
  // trigger.
  h.RunFor(0.1);
  car->transform().SetPosition({0, 1, 40});
  h.RunFor(4);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 100);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevelsUnlocked), 1);
  (void)bay;
}

TEST_F(GoalsTest, CelebrationRoundsPlayEveryEffectAndSound) {
  BuildLevel("Advanced", 0);
  DestinationTrigger* d = AddDestination(2);
  h.Frame();
  ClearPlayed();
  DriveIn();
  ASSERT_TRUE(RunUntilArrival());
  EXPECT_TRUE(cameraAnim->isPlaying());
  EXPECT_EQ(PlayedClips().size(), 2u) << "one sound per effect object, at once";
  // Stops just short of 3 seconds: three rounds of two effects make the 6 sounds, and the panel
  // has not yet added its own. By then each effect holds 300 particles from the three rounds
  // together.
  h.RunFor(2.9);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>(6, "win"));
  for (auto& e : d->winParticlesEffect)
    EXPECT_EQ(e->GetComponent<ParticleSystem>()->particleCount(), 300);
  h.RunFor(0.2);
  EXPECT_EQ(d->timer, 3);
  EXPECT_TRUE(gui->levelCleared());
}

TEST_F(GoalsTest, DestinationWhoseRoundsArePlayedOpensThePanelAtOnce) {
  PlayerPrefs::SetInt(keys::AdvancedLevelsUnlocked, 19);
  BuildLevel("Advanced", 19);
  DestinationTrigger* d = AddDestination();
  // The timer stands at 3 after a full show, so starting there sends the goal straight to the
  // panel, with no burst and no win sound.
  d->timer = 3;
  h.Frame();
  ClearPlayed();
  DriveIn();
  ASSERT_TRUE(RunUntilArrival());
  EXPECT_TRUE(gui->levelCleared());
  EXPECT_EQ(d->winParticlesEffect[0]->GetComponent<ParticleSystem>()->particleCount(), 0);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"level_cleared"});
  // The last level: the panel sees the progress already written and offers no "Next".
  EXPECT_FALSE(gui->NextBtn->activeSelf());
  EXPECT_TRUE(gui->NewLevelsComingSoon->activeSelf());
}

TEST_F(GoalsTest, OnlyThePlayersCarReachesAGoal) {
  for (const char* mode : {"Career", "Advanced"}) {
    SCOPED_TRACE(mode);
    BuildLevel(mode, 0);
    if (std::string(mode) == "Career") {
      AddBay();
    } else {
      AddDestination();
    }
    h.Frame();
    GameObject* other = DriveIn("Traffic");
    // Longer than either delay, 2 seconds for the bay and 3 for a destination, so a panel that was
    // due would be open by now.
    h.RunFor(4);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 0);
    EXPECT_FALSE(gui->levelCleared());
    EXPECT_FALSE(other->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(analytics.events().size() <= 1u);  // the launch event only
    analytics.Clear();
  }
}

TEST_F(GoalsTest, DestinationPulsesAndTurnsGreenInAdvanced) {
  BuildLevel("Advanced", 0);
  DestinationTrigger* d = AddDestination();
  auto* mark = d->gameObject()->AddComponent<Image>();  // something coloured to tint
  // The pulse waits 0.5 seconds, grows over 0.5 and shrinks back over 0.5. The checks fall at
  // about 0.4 seconds (still 1), 1.0 (the peak, 1 + 0.5) and 1.5 (1 again).
  d->delay = 0.5f;
  h.Frame();
  h.RunFor(0.4);
  EXPECT_EQ(d->transform().localScale(), glm::vec3(1));
  h.RunFor(0.6);
  EXPECT_NEAR(d->transform().localScale().x, 1.5f, 0.01f);
  h.RunFor(0.5);
  EXPECT_NEAR(d->transform().localScale().x, 1.f, 0.01f);
  DriveIn();
  ASSERT_TRUE(RunUntilArrival());
  h.RunFor(0.6);
  EXPECT_EQ(mark->color, Color(0, 1, 0, 1));
}

TEST_F(GoalsTest, GoalsSwitchTheChainedCarsOff) {
  BuildLevel("Advanced", 0);
  AddDestination();
  gm->isTesting = true;  // the set-up leaves the chain alone; the goal does not
  // No body is driven in: one frame is enough, so the chain goes off without waiting for an
  // arrival.
  h.Frame();
  EXPECT_FALSE(chain->activeSelf());
}

// A store whose transactions do not reach the disk (a full disk, a locked file): the
// session keeps the values, as the real store does, and says the write failed.
class UnsavedStore final : public KeyValueStore {
 public:
  std::optional<int32_t> FindInt(std::string_view key) const override { return memory.FindInt(key); }
  std::optional<std::string> FindString(std::string_view key) const override { return memory.FindString(key); }
  void SetInt(std::string_view key, int32_t value) override { memory.SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { memory.SetString(key, value); }
  std::vector<Entry> All() const override { return memory.All(); }
  bool Commit(std::span<const Change> changes) override {
    // The changes are applied before the failure is reported, so later reads see them although the
    // caller is told that the commit failed.
    memory.Commit(changes);
    return false;
  }
  MemoryStore memory;
};

TEST_F(GoalsTest, TheCompletionEventFollowsOnlyASavedClear) {
  struct Case {
    const char* mode;
    bool saved;
    const char* event;
  } cases[] = {
      {"Career", true, "Driving Mode Level Completed Num:  5"},
      {"Career", false, "Driving Mode Level Completed Num:  5"},
      {"Advanced", true, "Advanced Mode Level Completed Num:  5"},
      {"Advanced", false, "Advanced Mode Level Completed Num:  5"},
      {"One Touch", false, "One Touch Mode Level Completed Num:  5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.saved ? " saved" : " not saved"));
    if (c.saved) {
      h.engine().SetStore(std::make_unique<MemoryStore>());
    } else {
      h.engine().SetStore(std::make_unique<UnsavedStore>());
    }
    analytics.Clear();
    BuildLevel(c.mode, 4);
    if (std::string(c.mode) == "Career") {
      AddBay();
    } else {
      AddDestination();
    }
    h.Frame();
    DriveIn();
    ASSERT_TRUE(RunUntilArrival());
    EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 500) << "the session keeps the clear either way";
    EXPECT_EQ(analytics.Contains(c.event), c.saved);
    ASSERT_TRUE(h.RunUntil([&] { return GuiManager::instance->clearedPanel->activeSelf(); }, 4))
        << "the panel opens either way";
  }
}

TEST_F(GoalsTest, CoinsSaturateAtTheLargestBalance) {
  // A level pays 100 x (level + 1), so 2147483600 plus 1000 or 2000 would pass the largest signed
  // 32-bit value and is held at 2147483647. In the fourth row 2147482647 plus 1000 lands on it
  // exactly, and -50 plus 100 gives 50.
  struct Case {
    const char* mode;
    int coins, level, expect;
  } cases[] = {
      {"Career", 2147483600, 9, 2147483647},
      {"Advanced", 2147483600, 19, 2147483647},
      {"Career", 2147483647, 0, 2147483647},
      {"Career", 2147482647, 9, 2147483647},  // exactly full
      {"Career", -50, 0, 50},                 // a debt set by hand still counts up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    h.engine().SetStore(std::make_unique<MemoryStore>());
    PlayerPrefs::SetInt(keys::coins, c.coins);
    BuildLevel(c.mode, c.level);
    if (std::string(c.mode) == "Career") {
      AddBay();
    } else {
      AddDestination();
    }
    h.Frame();
    DriveIn();
    // A fixed wait, since RunUntilArrival would never see a full balance change.
    h.RunFor(0.5);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), c.expect);
  }
}

// The game killed while it writes a cleared level: progress without its coins (or coins
// without the progress) never reaches the file.
TEST_F(GoalsTest, AKillWhileClearingALevelLeavesProgressAndCoinsTogether) {
  namespace fs = std::filesystem;
  // mkdtemp writes the chosen name over the X's, so the template must be a writable string;
  // afterwards tmpl is the directory's path.
  std::string tmpl = (fs::temp_directory_path() / "bayline-clear-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path file = fs::path(tmpl) / SqliteStore::kFileName;
  // step and index are compared with what the store's commit hook is given. The rows kill at
  // writes 0 and 1 and at the commit, index 2, and each must leave the old values. SIZE_MAX is
  // meant to match no call, so those rows run on to the kill at the end of the child.
  struct Case {
    const char* mode;
    const char* step;
    size_t index;  // SIZE_MAX: killed after the clear
    bool written;
  } cases[] = {
      {"Career", "write", 0, false},    {"Career", "write", 1, false}, {"Career", "commit", 2, false},
      {"Career", "", SIZE_MAX, true},   {"Advanced", "write", 0, false}, {"Advanced", "commit", 2, false},
      {"Advanced", "", SIZE_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.step + " " + std::to_string(c.index));
    fs::remove_all(tmpl);
    fs::create_directories(tmpl);
    const std::string key = ModeCatalogue::Get().Find(c.mode)->progressKey;
    {
      // Closed at the end of this block, so the starting values are in the file before the child
      // opens it.
      SqliteStore before(file.string());
      before.SetInt(key, 4);
      before.SetInt(keys::coins, 1000);
    }
    // The game runs in a child process, so the kill spares the test and only the file carries
    // over. A child dies by the same signal even if its hook never fires, so the exit status does
    // not show where it died; the stored values below do.
    EXPECT_EXIT(
        {
          SqliteStore::Options o;
          o.commitHook = [&](std::string_view step, size_t i) {
            if (step == c.step && i == c.index) std::raise(SIGKILL);
          };
          h.engine().SetStore(std::make_unique<SqliteStore>(file.string(), o));
          BuildLevel(c.mode, 4);
          if (std::string(c.mode) == "Career") {
            AddBay();
          } else {
            AddDestination();
          }
          h.Frame();
          DriveIn();
          h.RunFor(0.5);
          std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Opened anew, as a next launch would. From 4 and 1000 a written clear gives 5 and 1500, since
    // level 4 pays 500; a cut one must leave both as they were.
    SqliteStore after(file.string());
    EXPECT_EQ(after.GetInt(key), c.written ? 5 : 4);
    EXPECT_EQ(after.GetInt(keys::coins), c.written ? 1500 : 1000);
  }
  fs::remove_all(tmpl);
}

}  // namespace
}  // namespace bl::test
