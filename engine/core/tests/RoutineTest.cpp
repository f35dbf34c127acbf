/*
 * Tests coroutines hosted by a behaviour: when each kind of wait resumes, what ends a routine, and
 * how nested routines and timed calls behave. StartCoroutine runs a routine up to its first
 * suspension, and the harness then advances frames that resume it. Most tests count steps in local
 * variables, and several end by checking that the scheduler holds no routine any more.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/tests/TestComponents.h"
#include "engine/testing/Harness.h"

namespace bl::test {
namespace {

class Host : public Behaviour {};

struct Stamp {
  uint64_t frame = 0;
  double time = 0;
  bool done = false;
};

// Writes through s when the wait ends, so the Stamp must live at least that long.
Routine WaitThen(WaitAwaiter w, Stamp* s) {
  co_await w;
  s->frame = Time::frameCount();
  s->time = Time::time();
  s->done = true;
}

class RoutineTest : public ::testing::Test {
 protected:
  Harness h;
  GameObject* go = GameObject::Create("Host");
  Host* host = go->AddComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  int steps = 0;
  // The coroutine reaches its captures through this lambda object, so the lambda has to be a named
  // local that outlives the routine; a temporary would leave it dangling.
  auto r = [&]() -> Routine {
    ++steps;
    co_await NextFrame();
    ++steps;
  };
  host->StartCoroutine(r());
  EXPECT_EQ(steps, 1);
  h.Frame();
  EXPECT_EQ(steps, 2);
}

struct WaitCase {
  const char* name;
  // A factory, so each wait is built in the loop, after that case's engine and time scale are set
  // up.
  std::function<WaitAwaiter()> wait;
  float timeScale;
  int framesUntilDone;  // at 1/60 s per frame, started before frame 1
};

TEST_F(RoutineTest, WaitsResumeOnTheRightFrame) {
  // At 1/60 s per frame, 1 s of game time takes 60 frames, and 120 at half speed, while real-time
  // waits ignore the scale. One frame is shorter than a 0.02 s physics step, but two make 0.033 s,
  // so the first step falls in frame 2.
  const WaitCase cases[] = {
      {"game 1 s", [] { return Wait(1.0); }, 1.f, 60},
      {"game 0 s resumes next frame", [] { return Wait(0); }, 1.f, 1},
      {"game 1 s at half speed", [] { return Wait(1.0); }, 0.5f, 120},
      {"real 1 s at half speed", [] { return WaitRealtime(1.0); }, 0.5f, 60},
      {"real 1 s frozen", [] { return WaitRealtime(1.0); }, 0.f, 60},
      {"next frame", [] { return NextFrame(); }, 1.f, 1},
      {"end of frame", [] { return EndOfFrame(); }, 1.f, 1},
      {"physics step", [] { return NextPhysicsStep(); }, 1.f, 2},  // first 0.02 s step in frame 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness local;
    GameObject* g = GameObject::Create("H");
    auto* b = g->AddComponent<Host>();
    local.engine().time().timeScale = c.timeScale;
    Stamp s;
    b->StartCoroutine(WaitThen(c.wait(), &s));
    int frames = 0;
    // The limit turns a wait that never ends into a failed count of 400 instead of a hang.
    while (!s.done && frames < 400) {
      local.Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilDone);
  }
}

TEST_F(RoutineTest, FrozenGameTimeHoldsGameWaits) {
  h.engine().time().timeScale = 0;
  Stamp s;
  host->StartCoroutine(WaitThen(Wait(0.5), &s));
  h.RunFrames(120);
  EXPECT_FALSE(s.done);
  h.engine().time().timeScale = 1;
  // Half a second is 30 frames; one more leaves room for rounding.
  h.RunFrames(31);
  EXPECT_TRUE(s.done);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
  std::vector<std::string> order;
  struct Late : Behaviour {
    std::vector<std::string>* order;
    void LateUpdate() override { order->push_back("late"); }
  };
  auto* late = go->AddComponent<Late>();
  late->order = &order;
  auto r = [&]() -> Routine {
    co_await EndOfFrame();
    order.push_back("end");
  };
  host->StartCoroutine(r());
  h.Frame();
  // The routine is started before the frame, yet resumes only after LateUpdate.
  EXPECT_EQ(order, (std::vector<std::string>{"late", "end"}));
}

TEST_F(RoutineTest, DeactivationEndsRoutinesDisablingDoesNot) {
  int ticks = 0;
  auto counter = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      // Counted after the wait, so starting the routine adds nothing and each tick stands for one
      // frame.
      ++ticks;
    }
  };
  host->StartCoroutine(counter());
  host->SetEnabled(false);
  h.RunFrames(3);
  EXPECT_EQ(ticks, 3) << "a disabled behaviour's routine goes on";
  host->SetEnabled(true);
  go->SetActive(false);
  h.RunFrames(3);
  go->SetActive(true);
  h.RunFrames(3);
  EXPECT_EQ(ticks, 3) << "deactivation ended it for good";

  host->StartCoroutine(counter());
  h.world().Destroy(go);
  h.RunFrames(3);
  // The second routine is ended by Destroy before its first resume, so the count stays at 3.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(h.engine().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineDeactivatingItsOwnObjectEndsCleanly) {
  int after = 0;
  auto r = [&]() -> Routine {
    co_await NextFrame();
    go->SetActive(false);
    ++after;  // still runs: the step that deactivates finishes
    co_await NextFrame();
    ++after;
  };
  host->StartCoroutine(r());
  h.RunFrames(3);
  // The routine is ended while it runs: the current step finishes, but the wait after it never
  // resumes.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(h.engine().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAChildRoutine) {
  std::vector<int> order;
  auto child = [&]() -> Routine {
    order.push_back(1);
    co_await Wait(0.5);
    order.push_back(2);
  };
  auto parent = [&]() -> Routine {
    co_await child();
    order.push_back(3);
  };
  host->StartCoroutine(parent());
  // The child's first step runs inside the parent's, so 1 is there before a frame has passed.
  EXPECT_EQ(order, (std::vector<int>{1}));
  h.RunFor(0.5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, AwaitingAChildThatEndsInItsFirstStepGoesOnOnce) {
  int n = 0;
  auto done = []() -> Routine { co_return; };
  auto run = [&]() -> Routine {
    co_await done();
    ++n;
    co_await NextFrame();
    ++n;
  };
  host->StartCoroutine(run());
  // The child ends without suspending, so the parent goes on within the starting call. If it were
  // resumed twice, n would already be 2 here.
  EXPECT_EQ(n, 1);
  h.Frame();
  EXPECT_EQ(n, 2);
  EXPECT_EQ(h.engine().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnded) {
  LogRecorder log;
  // Keeps the expected error off the console; the setting is static, so it is switched back on
  // below.
  Log::SetConsoleEnabled(false);
  auto r = []() -> Routine {
    // Puts the throw in a later frame, where the scheduler resumes the routine, not in
    // StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  host->StartCoroutine(r());
  h.RunFrames(2);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log.Contains("Routine ended by an error: boom"));
  EXPECT_EQ(h.engine().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
  int a = 0, b = 0;
  // The counter is a parameter, not a capture, so one lambda serves two independent routines.
  auto count = [](int* n) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++*n;
    }
  };
  RoutineHandle ha = host->StartCoroutine(count(&a));
  host->StartCoroutine(count(&b));
  h.Frame();
  host->StopCoroutine(ha);
  h.RunFrames(2);
  // a counts the single frame before the stop; b counts that one and the two after it.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

TEST_F(RoutineTest, ScheduledCallsRunOnGameTime) {
  RegisterTestComponents();
  auto* rec = go->AddComponent<Recorder>();
  Recorder::Journal().clear();
  rec->Invoke("Ping", 0.5f);
  rec->InvokeRepeating("Ping", 1.0f, 0.25f);
  auto pings = [] {
    // The prefix is the name of the game object that the Recorder sits on.
    return std::count(Recorder::Journal().begin(), Recorder::Journal().end(), "Host.Ping");
  };
  // Checks sit 0.01 s to either side of the due time: none at 0.49, one at 0.51.
  h.RunFor(0.49);
  EXPECT_EQ(pings(), 0);
  h.RunFor(0.02);
  EXPECT_EQ(pings(), 1);
  h.RunFor(0.5);  // t = 1.01: the first repeat
  EXPECT_EQ(pings(), 2);
  h.RunFor(0.5);  // t = 1.51: repeats at 1.25 and 1.5
  EXPECT_EQ(pings(), 4);
  EXPECT_TRUE(rec->IsInvoking("Ping"));
  rec->CancelInvoke("Ping");
  h.RunFor(1);
  // Without the cancel, the repeats at 1.75, 2.0, 2.25 and 2.5 would have raised the count to 8.
  EXPECT_EQ(pings(), 4);
}

}  // namespace
}  // namespace bl::test
