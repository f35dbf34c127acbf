/*
 * Registers the recorder with the analytics slot for exactly its own lifetime; the slot holds a
 * bare pointer, so the destructor has to take it out again.
 */
#include "services/RecordingAnalytics.h"

#include <algorithm>

#include "services/AnalyticsSlot.h"

namespace bl {

RecordingAnalytics::RecordingAnalytics() { TheAnalyticsSlot().Push(this); }
RecordingAnalytics::~RecordingAnalytics() { TheAnalyticsSlot().Remove(this); }

bool RecordingAnalytics::Contains(std::string_view eventName) const { return Count(eventName) > 0; }

int RecordingAnalytics::Count(std::string_view eventName) const {
  return static_cast<int>(std::count(events_.begin(), events_.end(), eventName));
}

}  // namespace bl
