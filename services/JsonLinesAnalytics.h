#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/Analytics.h"

namespace bl {

// The desktop analytics backend: appends each design event to `analytics.jsonl` in the
// data directory, one JSON object per line:
//
//   {"time":"2025-03-01T17:04:05.123Z","type":"design","event":"Game is Launched"}
//
// Each line goes out in a single append, so the file stays whole if the game dies and lines
// of two running games do not interleave. A file that cannot be opened or written costs
// one log line; the events are dropped and play goes on. Only a regular file is written:
// a FIFO or a device there is refused (never waited on) and a symbolic link not followed.
// At `maxBytes` the file is rotated: it becomes `analytics.jsonl.1` (replacing the older
// one) and a fresh file begins, so the log never grows without end.
class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr uint64_t kMaxBytes = 8u << 20;

  explicit JsonLinesAnalytics(std::string path, uint64_t maxBytes = kMaxBytes);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  static std::unique_ptr<JsonLinesAnalytics> InDataDir(const std::string& dataDir);

  // Opens the file. An event sent before it opens the file itself, so none is lost.
  // With an empty path (no data directory) nothing is written.
  void Initialize() override;
  void DesignEvent(std::string_view eventName) override;

  const std::string& path() const { return path_; }

  // UTC, ISO 8601 with milliseconds.
  static std::string FormatTime(std::chrono::system_clock::time_point t);
  // The line written for one event, without its newline. Bytes that are not UTF-8 become
  // U+FFFD so the line stays valid JSON.
  static std::string FormatLine(std::chrono::system_clock::time_point t,
                                std::string_view eventName);

 private:
  bool Open();
  void Report(const std::string& what);
  void RotateIfFull(size_t adding);

  std::string path_;
  uint64_t maxBytes_;
  int fd_ = -1;
  bool reported_ = false;  // one log line per failure streak, not one per event
  bool rotateReported_ = false;  // the same for a file that cannot be moved aside
};

}  // namespace bl
