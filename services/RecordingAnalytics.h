#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "services/Analytics.h"

namespace bl {

// For tests: takes the place of the installed analytics while it lives and records what
// the game sends.
//
//   RecordingAnalytics analytics;
//   h.RunFor(3);
//   EXPECT_EQ(analytics.events(), (std::vector<std::string>{"Game is Launched"}));
class RecordingAnalytics final : public AnalyticsService {
 public:
  RecordingAnalytics();
  ~RecordingAnalytics() override;
  RecordingAnalytics(const RecordingAnalytics&) = delete;
  RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

  void Initialize() override { ++initializeCount_; }
  void DesignEvent(std::string_view eventName) override { events_.emplace_back(eventName); }

  const std::vector<std::string>& events() const { return events_; }
  int initializeCount() const { return initializeCount_; }
  bool Contains(std::string_view eventName) const;
  int Count(std::string_view eventName) const;
  void Clear() {
    events_.clear();
    initializeCount_ = 0;
  }

 private:
  std::vector<std::string> events_;
  int initializeCount_ = 0;
};

}  // namespace bl
