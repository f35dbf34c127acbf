/*
 * Gives game code one access point to whichever ad service is installed, with a null service that
 * accepts calls and never loads an ad. Initialize first makes sure a pump object exists in the
 * current engine, then starts the service. From then on the pump's Update hands the unscaled time
 * to the service each frame, which runs queued main-thread work and then its own.
 */
#include "services/AdSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/AdSdkPump.h"
#include "services/ServiceSlot.h"

namespace bl {
namespace {

using AdSlot = ServiceSlot<AdService, NullAdService>;
AdSlot& TheAdSlot() {
  static AdSlot slot;
  return slot;
}

// Ad objects of the null SDK: they take every call and never load.
template <class Base>
class NullAd final : public Base {
 public:
  using Base::Base;
  void Load(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
};

class NullBanner final : public BannerView {
 public:
  using BannerView::BannerView;
  void Load(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
  void Hide() override {}
  void SetPosition(AdPosition p) override { position_ = p; }
};

Ref<AdSdkPump> gPump;

}  // namespace

AdPosition AdPositionFromInt(int value) {
  // Checked before the cast, so 7 or -1 becomes Bottom and not an enum value without a name.
  return value >= 0 && value <= 6 ? static_cast<AdPosition>(value) : AdPosition::Bottom;
}

const char* AdPositionName(AdPosition p) {
  // The order must match the enum's numbers, since the value is used as the index.
  static constexpr const char* kNames[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                           "BottomLeft", "BottomRight", "Center"};
  return kNames[static_cast<int>(AdPositionFromInt(static_cast<int>(p)))];
}

void AdObject::Subscribe(AdEvents events) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_ = std::move(events);
}

AdEvents AdObject::events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so a caller can run handlers after it is released; a
  // handler may then call Subscribe without deadlocking.
  return events_;
}

void AdService::Pump(double realTime) {
  // Queued actions run before Advance, so whatever Advance posts waits for the next pump.
  mainThread_.Drain();
  Advance(realTime);
}

void NullAdService::Initialize(std::function<void(const InitializationStatus&)> done) {
  if (done) done({});
}

std::shared_ptr<InterstitialAd> NullAdService::CreateInterstitial(std::string unitId) {
  return std::make_shared<NullAd<InterstitialAd>>(std::move(unitId));
}

std::shared_ptr<RewardedAd> NullAdService::CreateRewarded(std::string unitId) {
  return std::make_shared<NullAd<RewardedAd>>(std::move(unitId));
}

std::shared_ptr<BannerView> NullAdService::CreateBanner(std::string unitId, AdSize size,
                                                        AdPosition position) {
  return std::make_shared<NullBanner>(std::move(unitId), size, position);
}

void AdSdk::Initialize(std::function<void(const InitializationStatus&)> done) {
  EnsurePump();
  service().Initialize(std::move(done));
}

void AdSdk::SetService(std::unique_ptr<AdService> s) { TheAdSlot().Install(std::move(s)); }

AdService& AdSdk::service() { return TheAdSlot().get(); }

void AdSdk::EnsurePump() {
  // Without an engine nothing is created, so a later call has to make the pump.
  if (gPump || !Engine::HasCurrent()) return;
  GameObject* go = GameObject::Create("AdSdk");
  Engine::Current().world().DontDestroyOnLoad(go);
  gPump = go->AddComponent<AdSdkPump>();
}

void AdSdkPump::Update() { AdSdk::service().Pump(Time::unscaledTime()); }

void AdSdk::Push(AdService* s) { TheAdSlot().Push(s); }
void AdSdk::Remove(AdService* s) { TheAdSlot().Remove(s); }

}  // namespace bl
