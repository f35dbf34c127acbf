/*
 * Plays the part of an ad SDK with no server behind it. A load draws its outcome from a seeded
 * generator at once, and the answer waits in a time-ordered schedule. The ad objects given to the
 * game forward their calls to the network through a shared Core. On each frame Advance runs tasks
 * posted from other threads, then takes the due items: first the main-thread half, which updates
 * the Core and the presenter, then the event, raised on the worker thread or in place. Presenter
 * callbacks go back through the same schedule, so the events of a show keep their order.
 */
#include "services/SimulatedAdNetwork.h"

#include <atomic>
#include <chrono>

#include "engine/core/Log.h"
#include "services/Device.h"

namespace bl {

const std::vector<AdNetworkProfile>& AdNetworkProfile::All() {
  // name, about, start, latency min/max, failures, fill, show failures, close after, video
  static const std::vector<AdNetworkProfile> profiles = {
      {"real", "like a live network: answers in 0.3-2.5 s, 90% fill, a few failures", 1.0, 0.3, 2.5,
       0.03, 0.9, 0.01, 5, 15},
      {"fast", "every request filled within 0.1 s; short ads (demos and tests)", 0.1, 0.1, 0.1, 0,
       1, 0, 1.5, 4},
      {"slow", "answers take 4-10 s", 3.0, 4, 10, 0.03, 0.9, 0.01, 5, 15},
      {"nofill", "every request answered with \"No fill\"", 1.0, 0.3, 1.5, 0, 0, 0, 5, 15},
      {"flaky", "slow answers, 25% errors, 60% fill, videos that fail to start", 2.0, 0.3, 6, 0.25,
       0.6, 0.1, 5, 15},
  };
  return profiles;
}

// The match is exact, case included. The pointer leads into the static table, so it stays valid
// and must not be freed; an unknown name gives nullptr.
const AdNetworkProfile* AdNetworkProfile::Find(const std::string& name) {
  for (const AdNetworkProfile& p : All()) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// The state an ad object shares with the network. Scheduled answers hold it too, so it can outlive
// the ad object. `loaded` and `destroyed` are atomic because IsLoaded and Destroy may be called
// from any thread; `m` guards only `net`.
struct SimulatedAdNetwork::Core {
  uint64_t id = 0;
  bool banner = false;
  AdSize size = AdSize::Banner;
  std::atomic<bool> loaded{false};
  std::atomic<bool> destroyed{false};
  // Main thread only.
  bool loading = false;
  bool visible = true;  // banners show once loaded unless hidden
  AdPosition position = AdPosition::Bottom;
  int creative = 0;

  // Null after Destroy or once the network is gone, which turns every forwarded call into a no-op.
  SimulatedAdNetwork* Net() {
    std::lock_guard<std::mutex> lock(m);
    return destroyed ? nullptr : net;
  }
  std::mutex m;
  SimulatedAdNetwork* net = nullptr;  // null once the network is gone
};

namespace {

using Core = SimulatedAdNetwork::Core;

// Serves both full-screen kinds; only `rewarded_` tells them apart when shown. Load and Show use
// shared_from_this, so an instance must be owned by a shared_ptr, as the Create methods arrange.
template <class Base>
class SimFullScreen final : public Base, public std::enable_shared_from_this<SimFullScreen<Base>> {
 public:
  SimFullScreen(std::string unitId, std::shared_ptr<Core> core, bool rewarded)
      : Base(std::move(unitId)), core_(std::move(core)), rewarded_(rewarded) {}
  void Load(const AdRequest&) override {
    if (auto* n = core_->Net()) n->LoadAd(this->shared_from_this(), core_);
  }
  bool IsLoaded() const override { return core_->loaded && !core_->destroyed; }
  void Show() override {
    if (auto* n = core_->Net()) n->ShowFullScreen(this->shared_from_this(), core_, rewarded_);
  }
  void Destroy() override {
    if (auto* n = core_->Net()) n->DestroyAd(core_);
    core_->destroyed = true;
  }

 private:
  std::shared_ptr<Core> core_;
  bool rewarded_;
};

class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(std::string unitId, AdSize size, AdPosition position, std::shared_ptr<Core> core)
      : BannerView(std::move(unitId), size, position), core_(std::move(core)) {}
  void Load(const AdRequest&) override {
    if (auto* n = core_->Net()) n->LoadAd(shared_from_this(), core_);
  }
  bool IsLoaded() const override { return core_->loaded && !core_->destroyed; }
  void Show() override {
    if (auto* n = core_->Net()) n->ShowBanner(core_);
  }
  void Hide() override {
    if (auto* n = core_->Net()) n->HideBanner(core_);
  }
  void SetPosition(AdPosition p) override {
    position_ = p;
    if (auto* n = core_->Net()) n->MoveBanner(core_, p);
  }
  void Destroy() override {
    // Comes before the flag is set: Net() answers null for a destroyed Core, and the banner's view
    // would then never be taken down.
    if (auto* n = core_->Net()) n->DestroyAd(core_);
    core_->destroyed = true;
  }

 private:
  std::shared_ptr<Core> core_;
};

// The raise of one event on the network's thread: nothing for an object that has gone.
template <class F>
std::function<void()> RaiseOn(std::weak_ptr<AdObject> weak, std::shared_ptr<Core> core, F f) {
  // The weak pointer keeps a pending answer from prolonging the ad's life, while the lock holds
  // the ad for the length of the raise. Handlers are read at raise time, so the latest Subscribe
  // counts.
  return [weak = std::move(weak), core = std::move(core), f = std::move(f)] {
    auto ad = weak.lock();
    if (!ad || core->destroyed) return;
    f(ad->events());
  };
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkProfile profile, uint64_t seed,
                                       std::unique_ptr<AdPresenter> presenter, Raising raising)
    : profile_(std::move(profile)), presenter_(std::move(presenter)), raising_(raising),
      rng_(seed ^ 0x5eed0fad5ull) {
  if (raising_ == Raising::OwnThread) worker_ = std::thread([this] { Run(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  presenter_.reset();  // its views and their callbacks go first
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joined without holding `mutex_`, which Run needs to wake and see `stop_`. An event being
  // raised is finished; those still in the inbox are dropped.
  if (worker_.joinable()) worker_.join();
  // Ad objects may outlive the network; with `net` cleared, their later calls do nothing.
  for (auto& weak : cores_) {
    if (auto core = weak.lock()) {
      std::lock_guard<std::mutex> lock(core->m);
      core->net = nullptr;
    }
  }
}

void SimulatedAdNetwork::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !inbox_.empty(); });
    if (stop_) return;
    auto raise = std::move(inbox_.front());
    inbox_.pop_front();
    // Handlers run unlocked, so they may call Destroy or SetConsent, which take this mutex.
    lock.unlock();
    raise();
    lock.lock();
    // Counted after the handler returns, so Advance's wait covers the whole handler and not just
    // its start.
    ++raised_;
    idle_.notify_all();
  }
}

double SimulatedAdNetwork::Uniform() {
  // splitmix64: the same draws for the same seed on every machine
  uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  // The top 53 bits scaled by 2^-53 give a value in [0, 1). As 1 is never drawn, a fill rate of 1
  // always fills, and a failure share of 0 never fails.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// The delay counts from the `now_` of the last Advance. The schedule has no lock, so this is for
// the main thread; other threads go through Later.
void SimulatedAdNetwork::Schedule(double delay, bool needsNetwork, std::function<bool()> onMain,
                                  std::function<void()> raise) {
  Item item{now_ + delay, needsNetwork, std::move(onMain), std::move(raise)};
  // The sequence number breaks ties: items due at the same moment go out in the order they were
  // scheduled.
  schedule_.emplace(std::make_pair(item.at, nextSeq_++), std::move(item));
}

void SimulatedAdNetwork::Later(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  mainTasks_.push_back(std::move(task));
}

void SimulatedAdNetwork::Advance(double realTime) {
  // The clock never runs backwards, even if a smaller time is passed in.
  now_ = std::max(now_, realTime);
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so the tasks run unlocked; a task that calls Later queues for the next frame
    // instead of deadlocking.
    tasks.swap(mainTasks_);
  }
  for (auto& t : tasks) t();

  std::vector<std::function<void()>> raises;
  int online = -1;  // asked once, and only when an answer needs it
  for (auto it = schedule_.begin(); it != schedule_.end() && it->first.first <= now_;) {
    Item& item = it->second;
    if (item.needsNetwork) {
      if (online < 0) online = Device::IsNetworkReachable() ? 1 : 0;
      // A held item keeps its due time, so it goes out in the first Advance that finds the network
      // back. Later items that need no network still pass it.
      if (!online) {  // held until the device is back online
        ++it;
        continue;
      }
    }
    // An onMain that returns false drops the event; an item without one always raises.
    if ((!item.onMain || item.onMain()) && item.raise) raises.push_back(std::move(item.raise));
    it = schedule_.erase(it);
  }
  if (raises.empty()) return;
  if (raising_ == Raising::MainThread) {
    // Raised here, where the threaded network's frame would wait for them.
    for (auto& r : raises) r();
    std::lock_guard<std::mutex> lock(mutex_);
    posted_ += raises.size();
    raised_ += raises.size();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  for (auto& r : raises) inbox_.push_back(std::move(r));
  // Both counters are running totals, so an event left over from a late frame also has to finish
  // before the wait below ends.
  posted_ += raises.size();
  wake_.notify_one();
  // The events of this frame are raised before it goes on, so runs replay frame for frame.
  // Raising one takes microseconds; the bound only keeps a stuck handler from holding the
  // game up, at the price of that replay.
  if (!idle_.wait_for(lock, kMaxWait, [this] { return raised_ == posted_; })) {
    lock.unlock();
    Log::Write("Ads: the network's thread is late; its events come in a later frame");
  }
}

void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
  InitializationStatus status;
  status[kHouseAdapter] = {AdapterState::Ready, "Ready"};
  status[kVideoAdapter] = {AdapterState::Ready, "Ready"};
  status[kBillboardAdapter] = {AdapterState::NotReady, "Timed out while starting"};
  // Needs no network, so the start is reported even offline, whereas loads are held.
  Schedule(profile_.startSeconds, false, nullptr, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void SimulatedAdNetwork::SetConsent(std::string_view adapter, std::string_view key, bool value) {
  std::lock_guard<std::mutex> lock(mutex_);
  consent_[std::string(adapter) + "/" + std::string(key)] = value;
}

std::map<std::string, bool> SimulatedAdNetwork::consent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return consent_;
}

void SimulatedAdNetwork::Register(const std::shared_ptr<Core>& core) {
  std::lock_guard<std::mutex> lock(mutex_);
  core->id = nextId_++;
  core->net = this;
  // Only weak references are kept, and dead ones are swept here so the list does not grow with
  // every ad ever made.
  std::erase_if(cores_, [](const std::weak_ptr<Core>& w) { return w.expired(); });
  cores_.push_back(core);
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(std::string unitId) {
  auto core = std::make_shared<Core>();
  Register(core);
  return std::make_shared<SimFullScreen<InterstitialAd>>(std::move(unitId), core, false);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewarded(std::string unitId) {
  auto core = std::make_shared<Core>();
  Register(core);
  return std::make_shared<SimFullScreen<RewardedAd>>(std::move(unitId), core, true);
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBanner(std::string unitId, AdSize size,
                                                             AdPosition position) {
  auto core = std::make_shared<Core>();
  core->banner = true;
  core->size = size;
  core->position = position;
  Register(core);
  return std::make_shared<SimBanner>(std::move(unitId), size, position, core);
}

void SimulatedAdNetwork::LoadAd(const std::shared_ptr<AdObject>& ad,
                                const std::shared_ptr<Core>& core) {
  if (core->loading) return;  // one request at a time per ad object
  core->loading = true;
  // With "real", a draw of 0.5 gives 0.3 + 2.2 * 0.5 = 1.4 s.
  const double latency =
      profile_.minLatency + (profile_.maxLatency - profile_.minLatency) * Uniform();
  const bool failed = Uniform() < profile_.failureShare;
  // Fill is drawn only if the request did not fail, so "real" fills 0.97 * 0.9 = 87.3% of
  // requests. The skipped draw also shifts the numbers that follow, which matters for replaying a
  // seed.
  const bool filled = !failed && Uniform() < profile_.fillRate;
  const int creative = static_cast<int>(Uniform() * kCreatives) % kCreatives;
  auto onMain = [this, core, filled, creative] {
    core->loading = false;
    if (core->destroyed) return false;
    // Set before the event is raised, so IsLoaded is already true inside the `loaded` handler. An
    // unfilled answer leaves an earlier `loaded` as it was.
    if (filled) {
      core->creative = creative;
      core->loaded = true;
      if (core->banner && core->visible && presenter_) {
        presenter_->ShowBanner(core->id, core->size, core->position, core->creative);
      }
    }
    return true;
  };
  AdError error =
      failed ? AdError{2, "Network error: the ad request timed out"} : AdError{3, "No fill"};
  Schedule(latency, true, onMain, RaiseOn(ad, core, [filled, error](const AdEvents& e) {
             if (filled) {
               if (e.loaded) e.loaded();
             } else if (e.failedToLoad) {
               e.failedToLoad(error);
             }
           }));
}

void SimulatedAdNetwork::ShowFullScreen(const std::shared_ptr<AdObject>& ad,
                                        const std::shared_ptr<Core>& core, bool rewarded) {
  // Showing an ad that is not ready does nothing and raises no event.
  if (core->destroyed || !core->loaded) return;
  core->loaded = false;  // an ad is shown once
  if (rewarded && Uniform() < profile_.showFailureShare) {
    Schedule(0, false, nullptr, RaiseOn(ad, core, [](const AdEvents& e) {
               if (e.failedToShow) e.failedToShow({1, "The video could not be played"});
             }));
    return;
  }
  // Scheduled before the presenter gets the ad, so `opening` precedes the reward and `closed` even
  // when both callbacks run at once below.
  Schedule(0, false, nullptr, RaiseOn(ad, core, [](const AdEvents& e) {
             if (e.opening) e.opening();
           }));
  std::weak_ptr<AdObject> weak = ad;
  AdPresenter::FullScreen f;
  f.rewarded = rewarded;
  f.creative = core->creative;
  f.closeAfter = profile_.closeAfter;
  f.videoSeconds = profile_.videoSeconds;
  f.onRewardEarned = [this, weak, core] {
    Schedule(0, false, nullptr, RaiseOn(weak, core, [](const AdEvents& e) {
               if (e.earnedReward) e.earnedReward({"Reward", 1});
             }));
  };
  f.onClosed = [this, weak, core] {
    Schedule(0, false, nullptr, RaiseOn(weak, core, [](const AdEvents& e) {
               if (e.closed) e.closed();
             }));
  };
  if (presenter_) {
    presenter_->ShowFullScreen(std::move(f));
  } else {
    // Nobody to watch it: played through and closed at once.
    if (rewarded) f.onRewardEarned();
    f.onClosed();
  }
}

// Before the load is answered this only records the wish; the answer in LoadAd then puts the
// banner up.
void SimulatedAdNetwork::ShowBanner(const std::shared_ptr<Core>& core) {
  core->visible = true;
  if (core->loaded && presenter_) {
    presenter_->ShowBanner(core->id, core->size, core->position, core->creative);
  }
}

// `loaded` is kept, so a later Show brings back the same creative without a new request.
void SimulatedAdNetwork::HideBanner(const std::shared_ptr<Core>& core) {
  core->visible = false;
  if (presenter_) presenter_->HideBanner(core->id);
}

void SimulatedAdNetwork::MoveBanner(const std::shared_ptr<Core>& core, AdPosition position) {
  core->position = position;
  // A hidden or unloaded banner just remembers the place for when it is next shown.
  if (core->visible && core->loaded && presenter_) {
    presenter_->ShowBanner(core->id, core->size, core->position, core->creative);
  }
}

void SimulatedAdNetwork::DestroyAd(const std::shared_ptr<Core>& core) {
  // For full-screen ads the `destroyed` flag is enough: it silences their pending events.
  if (!core->banner) return;
  // Any thread may destroy an ad; its view goes on the main thread.
  Later([this, core] {
    if (presenter_) presenter_->HideBanner(core->id);
  });
}

}  // namespace bl
