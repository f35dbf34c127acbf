/*
 * Drives the simulated ad network with a hand-fed clock and checks which events come, in which
 * frame and on which thread. Each test builds a network without a presenter, subscribes a
 * listener, loads an ad and pumps frames of 1/60 s. Pump waits for the events due in a frame to be
 * raised, so a test can look at the results straight after it without sleeping. Events may arrive
 * on the network's thread, so what they record is guarded by a mutex or an atomic. The main-thread
 * queue is tested here as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/MainThreadQueue.h"
#include "services/RecordingDevice.h"
#include "services/SimulatedAdNetwork.h"

namespace bl {
namespace {

// What one ad object heard, and on which thread.
struct Heard {
  // Guards both lists, which the network's thread fills while the test's thread reads.
  std::mutex m;
  std::vector<std::string> events;
  // Runs parallel to `events`: entry i is the thread that raised event i.
  std::vector<std::thread::id> threads;
  void Add(std::string e) {
    std::lock_guard<std::mutex> lock(m);
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  // Returns a copy, so the caller can compare it after the lock is released.
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(m);
    return events;
  }
};

// The handlers keep a reference to `h`, so no event may be raised after it has gone. A failed load
// is recorded with its message, which tells a missing fill from a network error.
AdEvents Listen(Heard& h) {
  AdEvents e;
  e.loaded = [&h] { h.Add("loaded"); };
  e.failedToLoad = [&h](const AdError& err) { h.Add("failed: " + err.message); };
  e.opening = [&h] { h.Add("opening"); };
  e.closed = [&h] { h.Add("closed"); };
  e.earnedReward = [&h](const AdReward&) { h.Add("reward"); };
  e.failedToShow = [&h](const AdError&) { h.Add("failed to show"); };
  return e;
}

// Equal lowest and highest latency leave nothing to draw, so a test can work out the answer's
// frame: 0.5 s is 30 frames. Failed shows are switched off, and the other values stay those of
// "real".
AdNetworkProfile Profile(double latency, double fill, double failures = 0) {
  AdNetworkProfile p = *AdNetworkProfile::Find("real");
  p.minLatency = p.maxLatency = latency;
  p.fillRate = fill;
  p.failureShare = failures;
  p.showFailureShare = 0;
  return p;
}

// Frames of 1/60 s of real time, as the pump gives them.
struct Clock {
  SimulatedAdNetwork& net;
  double t = 0;
  int frame = 0;
  // `t` carries on from call to call, since Pump is given the running time and not the length of a
  // step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      t += 1.0 / 60;
      // Counted before the pump, so a handler raised during it reads the number of the current
      // frame.
      ++frame;
      net.Pump(t);
    }
  }
};

TEST(MainThreadQueue, RunsWhatWasPostedBeforeTheDrainInOrder) {
  MainThreadQueue q;
  std::vector<int> ran;
  std::thread t([&] {
    for (int i = 0; i < 3; ++i) q.Post([&ran, i] { ran.push_back(i); });
  });
  // Joining first puts the thread's three tasks ahead of the one posted next, which makes the
  // order certain.
  t.join();
  q.Post([&] { q.Post([&] { ran.push_back(99); }); });
  // The three numbers and the outer task make 4; the task that the outer one posts is left for the
  // next drain, so a task that keeps posting cannot hold one drain open for ever.
  EXPECT_EQ(q.Drain(), 4u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(q.Drain(), 1u);  // posted while draining: the next drain
  EXPECT_EQ(ran.back(), 99);
}

TEST(SimulatedAdNetwork, AnswersAfterItsLatencyOnItsOwnThread) {
  RecordingDevice device;
  SimulatedAdNetwork net(Profile(0.5, 1), 1, nullptr);
  Clock c{net};
  Heard heard;
  auto ad = net.CreateInterstitial("i");
  ad->Subscribe(Listen(heard));
  ad->Load({});
  c.Frames(29);  // 0.48 s
  EXPECT_TRUE(heard.Events().empty());
  EXPECT_FALSE(ad->IsLoaded());
  // Frame 31 is at 0.517 s. The check passes over frame 30, where the summed steps might land on
  // either side of 0.5.
  c.Frames(2);
  EXPECT_EQ(heard.Events(), std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(heard.threads[0], net.threadId());
  EXPECT_NE(heard.threads[0], std::this_thread::get_id());

  // Shown without anyone to watch: opened and closed, and not loaded any more.
  ad->Show();
  // With no presenter a single frame brings both events; the profile's `closeAfter` is not waited
  // for.
  c.Frames(1);
  EXPECT_EQ(heard.Events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(ad->IsLoaded());
}

// Without threads (the browser build) the same seed gives the same answers in the same
// frames, raised on the pumping thread and still never inside the call that asked.
TEST(SimulatedAdNetwork, RaisedOnTheMainThreadInTheSameFramesWithoutAThread) {
  RecordingDevice device;
  auto run = [](SimulatedAdNetwork::Raising raising, std::vector<std::thread::id>* threads) {
    // A fill rate of 0.5 and a failure share of 0.2 let the seed decide between three answers, so
    // the two ways of raising must also make the same draws in the same order to agree.
    SimulatedAdNetwork net(Profile(0.3, 0.5, 0.2), 7, nullptr, raising);
    Clock c{net};
    Heard heard;
    std::vector<std::string> log;
    auto ad = net.CreateInterstitial("i");
    ad->Subscribe(Listen(heard));
    for (int round = 0; round < 6; ++round) {
      ad->Load({});
      EXPECT_EQ(heard.Events().size(), log.size());  // nothing raised inside Load
      // 30 frames are 0.5 s, longer than the latency of 0.3, so each load is answered within its
      // own round.
      c.Frames(30);
      auto events = heard.Events();
      // Adds only what is new since the last round, labelled with the frame the round ended on: 30
      // for the first, 60 for the second.
      for (size_t i = log.size(); i < events.size(); ++i) log.push_back(std::to_string(c.frame) + " " + events[i]);
    }
    if (threads) *threads = heard.threads;
    return log;
  };
  std::vector<std::thread::id> threads;
  auto onMain = run(SimulatedAdNetwork::Raising::MainThread, &threads);
  EXPECT_EQ(onMain, run(SimulatedAdNetwork::Raising::OwnThread, nullptr));
  ASSERT_FALSE(threads.empty());
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(SimulatedAdNetwork, FillRateAndFailuresDecideTheAnswer) {
  RecordingDevice device;
  // In the second case the fill rate is 1 as well, so the error shows that failure is decided
  // before fill.
  struct Case {
    double fill, failures;
    const char* answer;
  } cases[] = {{0, 0, "failed: No fill"},
               {1, 1, "failed: Network error: the ad request timed out"},
               {1, 0, "loaded"}};
  for (const Case& k : cases) {
    SimulatedAdNetwork net(Profile(0.1, k.fill, k.failures), 1, nullptr);
    Clock c{net};
    Heard heard;
    auto ad = net.CreateRewarded("r");
    ad->Subscribe(Listen(heard));
    ad->Load({});
    // Asked while the first load is still waiting, so it must not bring a second answer.
    ad->Load({});  // one request at a time
    c.Frames(10);
    EXPECT_EQ(heard.Events(), std::vector<std::string>{k.answer});
  }
}

TEST(SimulatedAdNetwork, NothingIsAnsweredOfflineUntilTheNetworkIsBack) {
  RecordingDevice device;
  // The network is not handed the device, yet this switch reaches it: a RecordingDevice takes
  // effect by being alive.
  device.SetOnline(false);
  SimulatedAdNetwork net(Profile(0.2, 1), 1, nullptr);
  Clock c{net};
  Heard heard;
  auto banner = net.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
  banner->Subscribe(Listen(heard));
  banner->Load({});
  // Two seconds, ten times the latency, so the answer is long overdue when the device comes back.
  c.Frames(120);
  EXPECT_TRUE(heard.Events().empty());
  device.SetOnline(true);
  // One frame is enough because the waiting request keeps its old due time and no new latency is
  // added.
  c.Frames(1);
  EXPECT_EQ(heard.Events(), std::vector<std::string>{"loaded"});
}

TEST(SimulatedAdNetwork, ADestroyedAdRaisesNothing) {
  RecordingDevice device;
  SimulatedAdNetwork net(Profile(0.1, 1), 1, nullptr);
  Clock c{net};
  Heard heard;
  auto ad = net.CreateInterstitial("i");
  ad->Subscribe(Listen(heard));
  ad->Load({});
  // Destroy may come from another thread. The join completes it while the answer, due at 0.1 s, is
  // still scheduled, so the pumping below has to drop that answer.
  std::thread([&] { ad->Destroy(); }).join();
  c.Frames(20);
  EXPECT_TRUE(heard.Events().empty());
  EXPECT_FALSE(ad->IsLoaded());
}

TEST(SimulatedAdNetwork, TheSameSeedGivesTheSameAnswersInTheSameFrames) {
  RecordingDevice device;
  auto run = [](uint64_t seed) {
    SimulatedAdNetwork net(*AdNetworkProfile::Find("flaky"), seed, nullptr);
    Clock c{net};
    std::vector<std::string> log;
    std::mutex m;
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 12; ++i) {
      auto ad = net.CreateInterstitial("i");
      AdEvents e;
      e.loaded = [&, i] {
        std::lock_guard<std::mutex> lock(m);
        // `i` is captured by value because the loop moves on before the answer comes. The frame is
        // read while the main thread is waiting inside Pump.
        log.push_back(std::to_string(i) + " loaded at " + std::to_string(c.frame));
      };
      e.failedToLoad = [&, i](const AdError& err) {
        std::lock_guard<std::mutex> lock(m);
        log.push_back(std::to_string(i) + " " + err.message + " at " + std::to_string(c.frame));
      };
      ad->Subscribe(e);
      ad->Load({});
      // Keeps the ads alive until their answers have come.
      ads.push_back(ad);
    }
    c.Frames(60 * 8);
    std::lock_guard<std::mutex> lock(m);
    return log;
  };
  auto a = run(5);
  // Eight seconds are enough for each of the 12 loads to get its one answer, error or not.
  EXPECT_EQ(a.size(), 12u);
  EXPECT_EQ(a, run(5));
  EXPECT_NE(a, run(6));
}

TEST(SimulatedAdNetwork, StartsWithItsAdaptersAfterItsStartUp) {
  RecordingDevice device;
  SimulatedAdNetwork net(*AdNetworkProfile::Find("fast"), 1, nullptr);
  Clock c{net};
  // -1 means not called yet, which 0 could not tell from a start with no adapter ready.
  std::atomic<int> ready{-1};
  net.Initialize([&](const InitializationStatus& s) {
    int n = 0;
    for (auto& [name, st] : s) n += st.initializationState == AdapterState::Ready;
    ready = n;
  });
  c.Frames(3);
  EXPECT_EQ(ready, -1);
  // Start-up has to finish between frame 3 (0.05 s) and frame 8 (0.13 s).
  c.Frames(5);
  EXPECT_EQ(ready, 2);
  net.SetConsent(SimulatedAdNetwork::kVideoAdapter, "gdpr.consent", true);
  EXPECT_EQ(net.consent().size(), 1u);
}

}  // namespace
}  // namespace bl
