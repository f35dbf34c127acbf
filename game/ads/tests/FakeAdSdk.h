#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/AdSdk.h"

namespace bl::test {

// A scripted ad SDK: takes the installed one's place while it lives, records every call
// as a line ("load test/interstitial") and raises events only when the test says, on the
// test's thread or on a thread of its own.
class FakeAdSdk final : public AdService {
 public:
  class Ad;

  FakeAdSdk() { AdSdk::Push(this); }
  ~FakeAdSdk() override { AdSdk::Remove(this); }

  void Initialize(std::function<void(const InitializationStatus&)> done) override {
    Record("initialize");
    initDone_ = std::move(done);
  }
  void SetConsent(std::string_view adapter, std::string_view key, bool value) override {
    Record("consent " + std::string(adapter) + " " + std::string(key) + "=" +
           (value ? "true" : "false"));
  }
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId) override;
  std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size,
                                           AdPosition position) override;

  // The SDK has started with these adapters.
  void CompleteInit(const InitializationStatus& status = {
                        {"HouseAds.Mediation.DriveTimeVideoAdapter",
                         {AdapterState::Ready, "Ready"}}}) {
    if (initDone_) initDone_(status);
  }
  bool initialized() const { return static_cast<bool>(initDone_); }

  // Runs `raise` on a thread of its own and waits for it, as an SDK's callback thread.
  static void OnOtherThread(const std::function<void()>& raise) {
    std::thread t(raise);
    t.join();
  }

  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls()) n += c == call;
    return n;
  }
  void Record(std::string line) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(line));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::function<void(const InitializationStatus&)> initDone_;
};

// One ad object of the fake: IsLoaded is what the test sets (or what its loaded event
// said); every call is recorded with the ad's unit id.
class FakeAdSdk::Ad {
 public:
  Ad(FakeAdSdk* sdk, AdObject* self) : sdk_(sdk), self_(self) {}
  std::atomic<bool> loaded{false};
  std::atomic<bool> destroyed{false};
  AdPosition position = AdPosition::Bottom;
  bool hidden = false;

  void Call(const std::string& what) { sdk_->Record(what + " " + self_->unitId()); }
  // Raises on the calling thread; a destroyed ad raises nothing.
  void Loaded() {
    if (destroyed) return;
    loaded = true;
    if (auto e = self_->events(); e.loaded) e.loaded();
  }
  void FailedToLoad(const std::string& message = "No fill") {
    if (destroyed) return;
    if (auto e = self_->events(); e.failedToLoad) e.failedToLoad({3, message});
  }
  void Opening() {
    if (destroyed) return;
    loaded = false;
    if (auto e = self_->events(); e.opening) e.opening();
  }
  void Closed() {
    if (destroyed) return;
    if (auto e = self_->events(); e.closed) e.closed();
  }
  void EarnedReward() {
    if (destroyed) return;
    if (auto e = self_->events(); e.earnedReward) e.earnedReward({"Reward", 1});
  }
  void FailedToShow() {
    if (destroyed) return;
    if (auto e = self_->events(); e.failedToShow) e.failedToShow({1, "no video"});
  }

 private:
  FakeAdSdk* sdk_;
  AdObject* self_;
};

template <class Base>
class FakeFullScreen final : public Base, public FakeAdSdk::Ad {
 public:
  FakeFullScreen(FakeAdSdk* sdk, std::string unitId)
      : Base(std::move(unitId)), FakeAdSdk::Ad(sdk, this) {}
  void Load(const AdRequest&) override { Call("load"); }
  bool IsLoaded() const override { return loaded && !destroyed; }
  void Show() override { Call("show"); }
  void Destroy() override {
    Call("destroy");
    destroyed = true;
  }
};

class FakeBanner final : public BannerView, public FakeAdSdk::Ad {
 public:
  FakeBanner(FakeAdSdk* sdk, std::string unitId, AdSize size, AdPosition p)
      : BannerView(std::move(unitId), size, p), FakeAdSdk::Ad(sdk, this) {
    position = p;
  }
  void Load(const AdRequest&) override { Call("load"); }
  bool IsLoaded() const override { return loaded && !destroyed; }
  void Show() override {
    hidden = false;
    Call("show");
  }
  void Hide() override {
    hidden = true;
    Call("hide");
  }
  void SetPosition(AdPosition p) override {
    position = p;
    Call(std::string("position ") + AdPositionName(p));
  }
  void Destroy() override {
    Call("destroy");
    destroyed = true;
  }
};

inline std::shared_ptr<InterstitialAd> FakeAdSdk::CreateInterstitial(std::string unitId) {
  Record("create interstitial " + unitId);
  return std::make_shared<FakeFullScreen<InterstitialAd>>(this, std::move(unitId));
}

inline std::shared_ptr<RewardedAd> FakeAdSdk::CreateRewarded(std::string unitId) {
  Record("create rewarded " + unitId);
  return std::make_shared<FakeFullScreen<RewardedAd>>(this, std::move(unitId));
}

inline std::shared_ptr<BannerView> FakeAdSdk::CreateBanner(std::string unitId, AdSize size,
                                                           AdPosition p) {
  const char* kind = size == AdSize::MediumRectangle ? "rect"
                     : size == AdSize::SmartBanner   ? "smart"
                                                     : "banner";
  Record(std::string("create ") + kind + " " + unitId + " " + AdPositionName(p));
  return std::make_shared<FakeBanner>(this, std::move(unitId), size, p);
}

// The fake behind an ad object of the fake SDK.
template <class T>
FakeAdSdk::Ad& Fake(const std::shared_ptr<T>& ad) {
  return *dynamic_cast<FakeAdSdk::Ad*>(ad.get());
}

}  // namespace bl::test
