/*
 * Forwards the static analytics calls to the backend the shared slot picks at that moment, so a
 * backend installed later receives the very next call.
 */
#include "services/Analytics.h"

#include "services/AnalyticsSlot.h"

namespace bl {

AnalyticsSlot& TheAnalyticsSlot() {
  static AnalyticsSlot slot;
  return slot;
}

void Analytics::Initialize() { service().Initialize(); }
void Analytics::DesignEvent(std::string_view eventName) { service().DesignEvent(eventName); }
void Analytics::SetService(std::unique_ptr<AnalyticsService> s) {
  TheAnalyticsSlot().Install(std::move(s));
}
AnalyticsService& Analytics::service() { return TheAnalyticsSlot().get(); }

}  // namespace bl
