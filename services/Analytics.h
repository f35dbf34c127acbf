#pragma once
#include <memory>
#include <string_view>

namespace bl {

// An analytics backend: design events are plain named strings ("Game is Launched").
// Called on the main thread.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // May be called more than once (each start of the menu does); later calls do nothing new.
  virtual void Initialize() = 0;
  virtual void DesignEvent(std::string_view eventName) = 0;
};

// Drops everything: the service when none is installed.
class NullAnalytics final : public AnalyticsService {
 public:
  void Initialize() override {}
  void DesignEvent(std::string_view) override {}
};

// What game code calls.
struct Analytics {
  static void Initialize();
  static void DesignEvent(std::string_view eventName);

  // The app installs its backend here; nullptr goes back to NullAnalytics.
  static void SetService(std::unique_ptr<AnalyticsService> service);
  // The backend in use (a RecordingAnalytics while one lives).
  static AnalyticsService& service();
};

}  // namespace bl
