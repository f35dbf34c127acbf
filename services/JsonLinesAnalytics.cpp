#include "services/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace bl {

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, uint64_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<JsonLinesAnalytics> JsonLinesAnalytics::InDataDir(const std::string& dataDir) {
  // No directory must not mean a file in the working directory.
  if (dataDir.empty()) return std::make_unique<JsonLinesAnalytics>(std::string());
  return std::make_unique<JsonLinesAnalytics>(
      (std::filesystem::path(dataDir) / kFileName).string());
}

void JsonLinesAnalytics::Initialize() { Open(); }

bool JsonLinesAnalytics::Open() {
  if (fd_ >= 0) return true;
  if (path_.empty()) {
    if (!reported_) Log::Write("Analytics: there is no data directory; events are not recorded");
    reported_ = true;
    return false;
  }
  // CLOEXEC: a link opener started later must not hold the file. NOFOLLOW: a link there is
  // not followed out of the data folder. NONBLOCK: a FIFO fails the type check below
  // instead of waiting for a reader.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    Report(fmt::format("cannot open {} ({})", path_, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno)));
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    Report(fmt::format("cannot open {} (it is not a regular file)", path_));
    return false;
  }
  reported_ = false;
  return true;
}

void JsonLinesAnalytics::Report(const std::string& what) {
  if (!reported_) Log::Format("Analytics: {}; events are not recorded", what);
  reported_ = true;
}

void JsonLinesAnalytics::RotateIfFull(size_t adding) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || static_cast<uint64_t>(st.st_size) + adding <= maxBytes_) return;
  // Another game may have rotated it already: only the file still at the path moves.
  struct stat here {};
  if (::lstat(path_.c_str(), &here) == 0 && here.st_ino == st.st_ino && here.st_dev == st.st_dev) {
    std::string older = path_ + ".1";
    if (::rename(path_.c_str(), older.c_str()) != 0) {
      // Nothing is lost: the events go on into this file, past its size.
      if (!rotateReported_) {
        Log::Format("Analytics: cannot move {} to {} ({}); events go on being added to it", path_, older,
                    std::strerror(errno));
      }
      rotateReported_ = true;
      return;
    }
    rotateReported_ = false;
  }
  ::close(fd_);
  fd_ = -1;
  Open();
}

void JsonLinesAnalytics::DesignEvent(std::string_view eventName) {
  if (!Open()) return;
  std::string line = FormatLine(std::chrono::system_clock::now(), eventName) + "\n";
  RotateIfFull(line.size());
  if (fd_ < 0) return;
  // O_APPEND places each write at the end as one piece; loop only for a short write.
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Report(fmt::format("cannot write to {} ({})", path_, std::strerror(errno)));
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  reported_ = false;
}

std::string JsonLinesAnalytics::FormatTime(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  long frac = static_cast<long>(ms % 1000);
  if (frac < 0) {
    frac += 1000;
    --secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[40];
  size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buf + n, sizeof buf - n, ".%03ldZ", frac);
  return buf;
}

std::string JsonLinesAnalytics::FormatLine(std::chrono::system_clock::time_point t,
                                           std::string_view eventName) {
  nlohmann::ordered_json j;
  j["time"] = FormatTime(t);
  j["type"] = "design";
  j["event"] = std::string(eventName);
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace bl
