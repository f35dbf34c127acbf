/*
 * Gives the analytics facade and its recording double one shared slot.
 */
#pragma once
#include "services/Analytics.h"
#include "services/ServiceSlot.h"

namespace bl {

using AnalyticsSlot = ServiceSlot<AnalyticsService, NullAnalytics>;
AnalyticsSlot& TheAnalyticsSlot();

}  // namespace bl
