#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/AdPresenter.h"
#include "services/AdSdk.h"

namespace bl {

// How the simulated network behaves (`--ads NAME`).
struct AdNetworkProfile {
  std::string name;
  std::string about;        // one line for --help
  double startSeconds = 1;  // the SDK's start-up
  double minLatency = 0.3;  // seconds from a load to its answer
  double maxLatency = 2.5;
  double failureShare = 0.03;      // loads that fail with an error
  double fillRate = 0.9;           // of the others, the share that bring an ad ("No fill" else)
  double showFailureShare = 0.01;  // rewarded videos that fail to start
  double closeAfter = 5;           // seconds before an interstitial can be closed
  double videoSeconds = 15;        // a rewarded video's length

  // "real" (the default, close to a live network), "fast", "slow", "nofill", "flaky".
  static const std::vector<AdNetworkProfile>& All();
  static const AdNetworkProfile* Find(const std::string& name);
};

// The desktop ad SDK: a network inside the game that serves the game's own house ads.
// Loads are answered after a latency drawn for each request, with the profile's share of
// failures and its fill rate; while the device is offline nothing is answered (the
// requests wait and are answered once it is back). Shows go to the presenter, which draws
// them. Events are raised on the network's own thread, as a live SDK raises them.
//
// The network keeps time with the engine: its clock is the real time that Pump passes,
// and each frame it hands the answers that have come due to its thread and waits until
// they have been raised, so a run with a fixed seed and fixed steps sees every event in the
// same frame, with a window or without. Raising takes microseconds; the wait is bounded
// (kMaxWait) so a stuck handler cannot hang the game.
class SimulatedAdNetwork final : public AdService {
 public:
  // Adapters it reports at start-up; the video network's takes consent flags.
  static constexpr const char* kHouseAdapter = "HouseAds.Mediation.HouseAdapter";
  static constexpr const char* kVideoAdapter = "HouseAds.Mediation.DriveTimeVideoAdapter";
  static constexpr const char* kBillboardAdapter = "HouseAds.Mediation.BillboardAdapter";
  static constexpr int kCreatives = 3;
  // The longest a frame waits for its events to be raised.
  static constexpr std::chrono::milliseconds kMaxWait{250};

  // Where the events are raised: on a thread of the network's own, as a live SDK does, or,
  // where there are no threads (the browser build), on the main thread during the pump,
  // in the same frames and order.
  enum class Raising { OwnThread, MainThread };

  SimulatedAdNetwork(AdNetworkProfile profile, uint64_t seed,
                     std::unique_ptr<AdPresenter> presenter, Raising raising = Raising::OwnThread);
  ~SimulatedAdNetwork() override;

  void Initialize(std::function<void(const InitializationStatus&)> done) override;
  void SetConsent(std::string_view adapterClassName, std::string_view key, bool value) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId) override;
  std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size,
                                           AdPosition position) override;

  const AdNetworkProfile& profile() const { return profile_; }
  // Consent flags as set, "adapter/key" -> value.
  std::map<std::string, bool> consent() const;
  AdPresenter* presenter() const { return presenter_.get(); }
  // Answers and events still to come (for tests).
  size_t scheduled() const { return schedule_.size(); }
  std::thread::id threadId() const { return worker_.get_id(); }

  struct Core;  // the state of one ad object
  // For the network's ad objects (main thread).
  void LoadAd(const std::shared_ptr<AdObject>& ad, const std::shared_ptr<Core>& core);
  void ShowFullScreen(const std::shared_ptr<AdObject>& ad, const std::shared_ptr<Core>& core,
                      bool rewarded);
  void ShowBanner(const std::shared_ptr<Core>& core);
  void HideBanner(const std::shared_ptr<Core>& core);
  void MoveBanner(const std::shared_ptr<Core>& core, AdPosition position);
  // Any thread.
  void DestroyAd(const std::shared_ptr<Core>& core);

 protected:
  void Advance(double realTime) override;

 private:
  struct Item {
    double at = 0;
    bool needsNetwork = false;
    std::function<bool()> onMain;  // false: drop the event
    std::function<void()> raise;   // on the network's thread
  };
  void Schedule(double delay, bool needsNetwork, std::function<bool()> onMain,
                std::function<void()> raise);
  void Later(std::function<void()> mainThreadTask);  // any thread
  double Uniform();
  void Register(const std::shared_ptr<Core>& core);

  void Run();

  AdNetworkProfile profile_;
  std::unique_ptr<AdPresenter> presenter_;
  Raising raising_;
  uint64_t rng_;
  double now_ = 0;
  uint64_t nextSeq_ = 0;
  std::multimap<std::pair<double, uint64_t>, Item> schedule_;  // main thread

  mutable std::mutex mutex_;  // everything below
  std::map<std::string, bool> consent_;
  std::vector<std::weak_ptr<Core>> cores_;
  std::vector<std::function<void()>> mainTasks_;
  std::deque<std::function<void()>> inbox_;
  uint64_t posted_ = 0, raised_ = 0;
  uint64_t nextId_ = 1;
  bool stop_ = false;
  std::condition_variable wake_, idle_;
  std::thread worker_;
};

}  // namespace bl
