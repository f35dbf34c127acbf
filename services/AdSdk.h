#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/MainThreadQueue.h"

namespace bl {

// Where a banner sits on the screen.
enum class AdPosition : int {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};
// A position from its number; anything outside 0..6 reads as Bottom.
AdPosition AdPositionFromInt(int value);
const char* AdPositionName(AdPosition p);

enum class AdSize {
  Banner,           // the standard 320 x 50 banner
  SmartBanner,      // full width, banner height
  MediumRectangle,  // 300 x 250
};

enum class AdapterState { NotReady = 0, Ready = 1 };
struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
};
// Mediation adapter class name -> its state once the SDK has started.
using InitializationStatus = std::map<std::string, AdapterStatus>;

struct AdRequest {};  // the game asks for nothing in particular
struct AdError {
  int code = 0;
  std::string message;
};
struct AdReward {
  std::string type;
  double amount = 0;
};

// The events of one ad object. The SDK raises them on a thread of its own, each at most
// once per load (loaded or failed to load) or per show (opening, then closed; a rewarded
// ad may also report failed to show or earned reward). A handler must not block.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void(const AdError&)> failedToShow;   // rewarded only
  std::function<void(const AdReward&)> earnedReward;  // rewarded only
};

// One ad object of the SDK. Thread rules: Subscribe, IsLoaded and Destroy may be called on
// any thread; Load, Show (and a banner's Hide and SetPosition) on the main thread. Nothing
// blocks: a load is answered later through the events. A destroyed object raises nothing
// and ignores every call.
class AdObject {
 public:
  explicit AdObject(std::string unitId) : unitId_(std::move(unitId)) {}
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  const std::string& unitId() const { return unitId_; }
  // Replaces the handlers. Subscribe before the first Load.
  void Subscribe(AdEvents events);
  AdEvents events() const;

  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

 private:
  std::string unitId_;
  mutable std::mutex mutex_;
  AdEvents events_;
};

class InterstitialAd : public AdObject {
 public:
  using AdObject::AdObject;
};

class RewardedAd : public AdObject {
 public:
  using AdObject::AdObject;
};

// A banner shows itself once loaded unless hidden.
class BannerView : public AdObject {
 public:
  BannerView(std::string unitId, AdSize size, AdPosition position)
      : AdObject(std::move(unitId)), size_(size), position_(position) {}
  AdSize size() const { return size_; }
  virtual void Hide() = 0;
  virtual void SetPosition(AdPosition position) = 0;

 protected:
  AdSize size_;
  AdPosition position_;
};

// The mobile ad SDK with its mediation adapters.
class AdService {
 public:
  virtual ~AdService() = default;

  // Starts the SDK; `done` is called once, on the SDK's thread, with the adapters' states.
  virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;
  // Sets a consent flag ("gdpr.consent") on the mediation adapter of that class name.
  virtual void SetConsent(std::string_view adapterClassName, std::string_view key, bool value) = 0;
  // Any thread.
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size,
                                                   AdPosition position) = 0;

  // Any thread: runs `action` on the main thread during the next frame's update.
  void RunOnMainThread(std::function<void()> action) { mainThread_.Post(std::move(action)); }
  // Main thread, once per frame (AdSdk's pump does it): runs what was queued before this
  // frame, then lets the SDK catch up with `realTime` (seconds since the game started).
  void Pump(double realTime);

 protected:
  // Main thread: the SDK's own work for this frame (answers that are due).
  virtual void Advance(double /*realTime*/) {}

 private:
  MainThreadQueue mainThread_;
};

// The SDK when none is installed: it starts with no adapters and never fills a request.
class NullAdService final : public AdService {
 public:
  void Initialize(std::function<void(const InitializationStatus&)> done) override;
  void SetConsent(std::string_view, std::string_view, bool) override {}
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId) override;
  std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size,
                                           AdPosition position) override;
};

// What game code calls.
struct AdSdk {
  // Starts the installed SDK and makes sure the current engine pumps it every frame.
  static void Initialize(std::function<void(const InitializationStatus&)> done);
  // The app installs its SDK here; nullptr goes back to NullAdService.
  static void SetService(std::unique_ptr<AdService> service);
  static AdService& service();
  // The object of the current engine that pumps the SDK (made if missing). Lives across
  // scene loads.
  static void EnsurePump();
  // Test doubles take the installed SDK's place while they live.
  static void Push(AdService* service);
  static void Remove(AdService* service);
};

}  // namespace bl
